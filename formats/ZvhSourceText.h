#pragma once

// The syntax shared by the readable source forms of the font, asset, text and mesh files:
//
//   # a comment runs to the end of the line
//   keyword value value key=value key=x,y "quoted text" {
//     nested statements
//   }
//
// One statement per line. A line that ends in "{" opens a block that a line holding only "}"
// closes. Quoted values know the escapes \" \\ \n \t and \xHH. Errors name the line.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct SourceArg {
  std::string key;  // empty for a positional value
  std::string value;
  bool quoted = false;
};

struct SourceStatement {
  int line = 0;
  std::string keyword;
  std::vector<SourceArg> args;
  bool block = false;
  std::vector<SourceStatement> children;
};

bool ParseSourceText(const std::string& text, std::vector<SourceStatement>& statements, std::string& error);

// Reads the values of one statement, recording the first problem as "line N: ...".
class StatementReader {
 public:
  StatementReader(const SourceStatement& statement, std::string& error) : s_(statement), error_(error) {}

  size_t PositionalCount() const;
  bool Has(const std::string& key) const;
  // A flag: the bare word `key` as a positional value (for example "relative").
  bool HasWord(const std::string& word) const;

  // Positional value i (counting positional values only).
  bool Int(size_t i, int32_t min, int32_t max, int32_t& out);
  bool String(size_t i, std::string& out);
  // Named value, left unchanged when absent. Decimal numbers are scaled by `factor` and rounded.
  bool NamedInt(const std::string& key, int32_t min, int32_t max, int32_t& out);
  bool NamedScaled(const std::string& key, int factor, int16_t& out);
  bool NamedScaledPair(const std::string& key, int factor, int16_t& a, int16_t& b);
  bool NamedString(const std::string& key, std::string& out);

  // Every named value must be one of `keys`, and there may be at most `maxPositional` positional
  // values (words in `words` do not count).
  bool Only(const std::vector<std::string>& keys, size_t maxPositional,
            const std::vector<std::string>& words = {});

  bool Fail(const std::string& message);
  bool ok() const { return error_.empty(); }
  int line() const { return s_.line; }

 private:
  const SourceArg* Named(const std::string& key) const;
  const SourceArg* Positional(size_t i) const;

  const SourceStatement& s_;
  std::string& error_;
};

// Number parsing: an optional sign, digits, an optional fraction; multiplied by `factor` and
// rounded to the nearest integer. Hex "0x..." is accepted for factor 1.
bool ParseScaled(const std::string& text, int factor, int64_t& out);

// `value` ÷ `factor` written exactly, without trailing zeros ("320.5", "-0.05", "3").
std::string FormatScaled(int64_t value, int factor);
// A quoted string with the escapes above; bytes of 0x80 and up pass unchanged.
std::string Quote(const std::string& bytes);

}  // namespace pf::formats
