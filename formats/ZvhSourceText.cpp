/*
 * Turns readable source text into a tree of statements, lets callers pull checked values out of
 * each statement, and writes numbers and strings back in the same syntax. Tokenize cuts one line
 * into tokens, ParseSourceText nests the resulting statements by their braces, and a
 * StatementReader then looks up and converts the arguments of one statement. Numbers pass through
 * ParseScaled, which stores a decimal as an integer multiplied by a factor; FormatScaled and Quote
 * go the other way. A reader keeps references to its statement and to the caller's error string,
 * so both must outlive it.
 */
#include "formats/ZvhSourceText.h"

#include <cmath>
#include <cstdlib>

namespace pf::formats {

namespace {

std::string LinePrefix(int line) {
  return "line " + std::to_string(line) + ": ";
}

// Returns -1 for a character that is not a hex digit; callers test for a negative result before
// using the value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits one line into raw tokens. A token is a run of non-blank characters in which quoted parts
// may hold blanks; the quotes are resolved here, so `key="a b"` becomes key and `a b`.
bool Tokenize(const std::string& line, int number, std::vector<SourceArg>& tokens, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A '#' opens a comment only where a token would begin. Inside a token it is ordinary text,
    // which is what lets colour=#ffcc00 through.
    if (c == '#') break;
    SourceArg token;
    std::string text;
    bool sawEquals = false;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      const char d = line[i];
      // Only the first '=' ahead of any quoted part splits the token: a=b=c gives key a and value
      // b=c, while "a"=b stays one positional value.
      if (d == '=' && !sawEquals && !token.quoted) {
        sawEquals = true;
        token.key = text;
        text.clear();
        ++i;
        continue;
      }
      if (d == '"') {
        ++i;
        token.quoted = true;
        bool closed = false;
        while (i < line.size()) {
          const char e = line[i++];
          if (e == '"') {
            closed = true;
            break;
          }
          if (e != '\\') {
            text.push_back(e);
            continue;
          }
          // A backslash at the very end of the line leaves `closed` false, so it is reported as
          // unterminated text below.
          if (i >= line.size()) break;
          const char esc = line[i++];
          switch (esc) {
            case 'n':
              text.push_back('\n');
              break;
            case 't':
              text.push_back('\t');
              break;
            case '"':
              text.push_back('"');
              break;
            case '\\':
              text.push_back('\\');
              break;
            case 'x': {
              // Both digits are checked against the line's end before either is consumed. \x41
              // gives 4 * 16 + 1 = 65, the letter A.
              const int hi = i < line.size() ? HexDigit(line[i]) : -1;
              const int lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
              if (hi < 0 || lo < 0) {
                error = LinePrefix(number) + "\\x needs two hex digits";
                return false;
              }
              text.push_back(static_cast<char>(hi * 16 + lo));
              i += 2;
              break;
            }
            default:
              error = LinePrefix(number) + "unknown escape \\" + std::string(1, esc);
              return false;
          }
        }
        if (!closed) {
          error = LinePrefix(number) + "unterminated quoted text";
          return false;
        }
        // The token goes on after the closing quote until a blank, so a"b c"d is the single value
        // ab cd, and the whole token counts as quoted.
        continue;
      }
      text.push_back(d);
      ++i;
    }
    // An empty key marks a positional value, so =5 has to be refused here or it would pass as a
    // plain 5.
    if (sawEquals && token.key.empty()) {
      error = LinePrefix(number) + "'=' without a name";
      return false;
    }
    token.value = text;
    tokens.push_back(std::move(token));
  }
  return true;
}

}  // namespace

bool ParseSourceText(const std::string& text, std::vector<SourceStatement>& statements, std::string& error) {
  statements.clear();
  error.clear();
  // These pointers into the tree stay valid because a list never grows while one of its statements
  // is open: new statements go to the innermost block's children until that block is popped.
  std::vector<SourceStatement*> open;  // innermost block last
  std::vector<int> openLines;
  size_t start = 0;
  int number = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a newline. `start` then becomes text.size() + 1, past the loop's
    // limit.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    ++number;
    start = end + 1;
    std::vector<SourceArg> tokens;
    if (!Tokenize(line, number, tokens, error)) return false;
    if (tokens.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // Only a bare brace is structure; a quoted "{" or a named key={ remains a value.
    auto isBrace = [](const SourceArg& t, const char* b) {
      return !t.quoted && t.key.empty() && t.value == b;
    };
    if (isBrace(tokens[0], "}")) {
      if (tokens.size() != 1) {
        error = LinePrefix(number) + "'}' must stand alone on its line";
        return false;
      }
      if (open.empty()) {
        error = LinePrefix(number) + "'}' without an open block";
        return false;
      }
      open.pop_back();
      openLines.pop_back();
      if (end == text.size()) break;
      continue;
    }
    SourceStatement statement;
    statement.line = number;
    // A keyword must be bare, so neither "frame" in quotes nor key=value can open a statement.
    if (tokens[0].quoted || !tokens[0].key.empty()) {
      error = LinePrefix(number) + "a statement starts with a keyword";
      return false;
    }
    statement.keyword = tokens[0].value;
    if (isBrace(tokens.back(), "{")) {
      statement.block = true;
      tokens.pop_back();
    }
    for (size_t t = 1; t < tokens.size(); ++t) {
      if (isBrace(tokens[t], "{") || isBrace(tokens[t], "}")) {
        error = LinePrefix(number) + "'{' may only end a line and '}' stand alone";
        return false;
      }
      statement.args.push_back(std::move(tokens[t]));
    }
    std::vector<SourceStatement>& list = open.empty() ? statements : open.back()->children;
    list.push_back(std::move(statement));
    if (list.back().block) {
      // The address is taken after push_back because it must be that of the stored element, not of
      // the local statement that was moved from.
      open.push_back(&list.back());
      openLines.push_back(number);
    }
    if (end == text.size()) break;
  }
  if (!open.empty()) {
    // Names the line that opened the innermost unclosed block, not the end of the text where the
    // lack was noticed.
    error = LinePrefix(openLines.back()) + "block is never closed";
    return false;
  }
  return true;
}

// With factor 100, "0.8" becomes 80. `out` is written only on success, so a caller's default
// survives a refusal.
bool ParseScaled(const std::string& text, int factor, int64_t& out) {
  if (text.empty()) return false;
  // Hex takes no sign: -0x10 falls through to the decimal path and is refused at the 'x', as is a
  // bare 0x.
  if (factor == 1 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    int64_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const int d = HexDigit(text[i]);
      // Testing before the multiplication keeps the result at or below 2^40 + 15, far from
      // overflowing 64 bits.
      if (d < 0 || value > (int64_t{1} << 36)) return false;
      value = value * 16 + d;
    }
    out = value;
    return true;
  }
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  bool digits = false;
  bool dot = false;
  // Checking the characters first keeps out forms that strtod would accept, such as 1e5, inf and
  // nan. "5." and ".5" pass, a lone "." does not.
  for (size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9') {
      digits = true;
    } else if (text[j] == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  if (!digits || text.size() - i > 24) return false;
  // Only the magnitude is converted and the sign is put back after rounding, so halves round away
  // from zero on both sides: -0.125 with factor 100 gives 12.5, then 13, then -13.
  const double value = std::strtod(text.c_str() + i, nullptr) * factor;
  // The upper limit keeps the value within the range llround can return.
  if (!std::isfinite(value) || value > 1e12) return false;
  const int64_t rounded = std::llround(value);
  out = negative ? -rounded : rounded;
  return true;
}

// The sign is held apart because -5 / 100 is 0 in integer division and would lose it. The digit
// loop needs a factor that is a power of ten: for -5 and 100 it yields '0' then '5', giving -0.05;
// 32050 yields "50", trimmed to 320.5.
std::string FormatScaled(int64_t value, int factor) {
  const bool negative = value < 0;
  const int64_t magnitude = negative ? -value : value;
  std::string text = std::to_string(magnitude / factor);
  int64_t rest = magnitude % factor;
  if (rest != 0) {
    std::string fraction;
    for (int f = factor / 10; f >= 1; f /= 10) {
      fraction.push_back(static_cast<char>('0' + rest / f));
      rest %= f;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return negative ? "-" + text : text;
}

// A raw newline would end the statement's line, so it must be escaped. The unsigned copy of each
// byte stops values from 0x80 up from comparing as negative and being taken for control
// characters.
std::string Quote(const std::string& bytes) {
  static const char* kHex = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      // Two digits are written even for small values, since Tokenize reads exactly two; a digit
      // that follows in the text is therefore not drawn into the escape.
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Flag words count here and in Positional, so a flag placed before a value shifts that value's
// index.
size_t StatementReader::PositionalCount() const {
  size_t n = 0;
  for (const SourceArg& a : s_.args) n += a.key.empty() ? 1 : 0;
  return n;
}

bool StatementReader::Has(const std::string& key) const {
  return Named(key) != nullptr;
}

// A quoted "relative" is text, not a flag.
bool StatementReader::HasWord(const std::string& word) const {
  for (const SourceArg& a : s_.args) {
    if (a.key.empty() && !a.quoted && a.value == word) return true;
  }
  return false;
}

// Returns the first match, as a pointer into the statement's own arguments. Repeated keys are
// caught by Only, not here.
const SourceArg* StatementReader::Named(const std::string& key) const {
  for (const SourceArg& a : s_.args) {
    if (a.key == key) return &a;
  }
  return nullptr;
}

const SourceArg* StatementReader::Positional(size_t i) const {
  for (const SourceArg& a : s_.args) {
    if (!a.key.empty()) continue;
    if (i == 0) return &a;
    --i;
  }
  return nullptr;
}

// Keeps an error that is already set, including one left by another reader on the same string, and
// returns false so that callers can return its result directly.
bool StatementReader::Fail(const std::string& message) {
  if (error_.empty()) error_ = LinePrefix(s_.line) + message;
  return false;
}

bool StatementReader::Int(size_t i, int32_t min, int32_t max, int32_t& out) {
  const SourceArg* a = Positional(i);
  if (a == nullptr) return Fail(s_.keyword + " needs value " + std::to_string(i + 1));
  int64_t v = 0;
  // The range is tested on the 64-bit value, before the cast to 32 bits could cut it.
  if (a->quoted || !ParseScaled(a->value, 1, v) || v < min || v > max) {
    return Fail("'" + a->value + "' is not a whole number from " + std::to_string(min) + " to " +
                std::to_string(max));
  }
  out = static_cast<int32_t>(v);
  return true;
}

bool StatementReader::String(size_t i, std::string& out) {
  const SourceArg* a = Positional(i);
  if (a == nullptr) return Fail(s_.keyword + " needs value " + std::to_string(i + 1));
  out = a->value;
  return true;
}

// True also means "absent", with `out` keeping the caller's default; Has tells the two cases
// apart.
bool StatementReader::NamedInt(const std::string& key, int32_t min, int32_t max, int32_t& out) {
  const SourceArg* a = Named(key);
  if (a == nullptr) return true;
  int64_t v = 0;
  if (a->quoted || !ParseScaled(a->value, 1, v) || v < min || v > max) {
    return Fail(key + "='" + a->value + "' is not a whole number from " + std::to_string(min) + " to " +
                std::to_string(max));
  }
  out = static_cast<int32_t>(v);
  return true;
}

namespace {
// The limits apply to the scaled value, so factor 100 allows at most 327.67.
bool ScaledShort(const std::string& text, int factor, int16_t& out) {
  int64_t v = 0;
  if (!ParseScaled(text, factor, v) || v < INT16_MIN || v > INT16_MAX) return false;
  out = static_cast<int16_t>(v);
  return true;
}
// For factor 100 this reads "-327.68 to 327.67".
std::string RangeText(int factor) {
  return FormatScaled(INT16_MIN, factor) + " to " + FormatScaled(INT16_MAX, factor);
}
}  // namespace

bool StatementReader::NamedScaled(const std::string& key, int factor, int16_t& out) {
  const SourceArg* a = Named(key);
  if (a == nullptr) return true;
  if (a->quoted || !ScaledShort(a->value, factor, out)) {
    return Fail(key + "='" + a->value + "' is not a number from " + RangeText(factor));
  }
  return true;
}

bool StatementReader::NamedScaledPair(const std::string& key, int factor, int16_t& first, int16_t& second) {
  const SourceArg* a = Named(key);
  if (a == nullptr) return true;
  const size_t comma = a->value.find(',');
  // The comma test comes before substr is used. With 1,2,3 the second part is "2,3", which
  // ParseScaled refuses. `first` may already be overwritten when the second number fails.
  if (a->quoted || comma == std::string::npos || !ScaledShort(a->value.substr(0, comma), factor, first) ||
      !ScaledShort(a->value.substr(comma + 1), factor, second)) {
    return Fail(key + "='" + a->value + "' is not a pair x,y of numbers from " + RangeText(factor));
  }
  return true;
}

// Returns true even when the key is absent, so it can be chained with the other readers.
bool StatementReader::NamedString(const std::string& key, std::string& out) {
  const SourceArg* a = Named(key);
  if (a != nullptr) out = a->value;
  return true;
}

bool StatementReader::Only(const std::vector<std::string>& keys, size_t maxPositional,
                           const std::vector<std::string>& words) {
  size_t positional = 0;
  for (const SourceArg& a : s_.args) {
    if (a.key.empty()) {
      bool isWord = false;
      for (const std::string& w : words) isWord = isWord || (!a.quoted && a.value == w);
      if (!isWord) ++positional;
      continue;
    }
    bool known = false;
    for (const std::string& k : keys) known = known || k == a.key;
    if (!known) return Fail(s_.keyword + " has no value named '" + a.key + "'");
    for (const SourceArg& b : s_.args) {
      // Comparing addresses keeps an argument from being reported as its own duplicate.
      if (&b != &a && b.key == a.key) return Fail(a.key + " is given twice");
    }
  }
  if (positional > maxPositional) {
    return Fail(s_.keyword + " takes at most " + std::to_string(maxPositional) + " plain values");
  }
  return true;
}

}  // namespace pf::formats
