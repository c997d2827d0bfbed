/*
 * Converts a list of strings to the bytes of a text table, and to and from a source form with one
 * statement per string. Writing a file encodes everything in memory first and touches the disk
 * only when that succeeds. Reading the source form relies on ParseSourceText for the syntax, and a
 * string's place in the list is its number in all forms.
 */
#include "formats/ZvhTextWriter.h"

#include "formats/BigEndianWriter.h"
#include "formats/ZvhSourceText.h"

namespace pf::formats {

bool EncodeZvhText(const std::vector<std::string>& strings, std::vector<uint8_t>& bytes, std::string& error) {
  // The count is stored as a signed 16-bit number, so 32768 would turn negative.
  if (strings.size() > 32767) {
    error = "a text table holds at most 32767 strings";
    return false;
  }
  BigEndianWriter out;
  out.PutShort(static_cast<int16_t>(strings.size()));
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::string& s = strings[i];
    if (s.size() > 32767) {
      error = "string " + std::to_string(i) + " is longer than 32767 bytes";
      return false;
    }
    out.PutShort(static_cast<int16_t>(s.size()));
    for (const char c : s) out.PutUByte(static_cast<uint8_t>(c));
  }
  // Assigned only once every string has passed, so a refusal leaves the caller's bytes as they
  // were.
  bytes = out.Take();
  return true;
}

bool WriteZvhTextFile(const std::string& path, const std::vector<std::string>& strings, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!EncodeZvhText(strings, bytes, reason)) {
    if (error) *error = reason;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

bool ParseZvhTextText(const std::string& text, std::vector<std::string>& strings, std::string& error) {
  strings.clear();
  std::vector<SourceStatement> statements;
  if (!ParseSourceText(text, statements, error)) return false;
  for (const SourceStatement& s : statements) {
    StatementReader r(s, error);
    // Exactly one positional value is allowed, quoted or bare; a key, a second value or a block is
    // refused. An empty string "" still counts as a value.
    if (s.keyword != "string" || s.block || s.args.size() != 1 || !s.args[0].key.empty()) {
      return r.Fail("expected 'string \"text\"'");
    }
    strings.push_back(s.args[0].value);
  }
  return true;
}

std::string FormatZvhTextText(const std::vector<std::string>& strings) {
  std::string out;
  for (size_t i = 0; i < strings.size(); ++i) {
    // The index follows a '#', so the parser drops it; it only helps a person find a string by
    // number. A '#' within the quoted text is not affected.
    out += "string " + Quote(strings[i]) + "  # " + std::to_string(i) + "\n";
  }
  return out;
}

}  // namespace pf::formats
