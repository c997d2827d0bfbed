// SVG templates: one drawing serves every size of a clip. The text may hold
//   {{EXPR}}                   replaced by the value (numbers, or a variable's text)
//   {{#if EXPR}} ... {{/if}}   kept only when EXPR is non-zero (may nest)
//   {{> NAME}}                 the text of the partial file NAME (expanded in place)
//   {{= NAME EXPR}}            defines NAME for the rest of the text (prints nothing);
//   {{= NAME "text"}}          the same with a text value, e.g. a colour
// EXPR: numbers, variables, + - * /, parentheses, comparisons (< <= > >= == !=),
// and min max floor ceil round abs sqrt sin cos (degrees) clamp(x, lo, hi).
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace pf::artgen {

class TemplateError : public std::runtime_error {
 public:
  TemplateError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

using Variables = std::map<std::string, std::string>;
// Returns the text of a partial, or throws std::runtime_error.
using PartialLoader = std::function<std::string(const std::string& name)>;

double Evaluate(const std::string& expr, const Variables& vars);

// Throws TemplateError with the template line of the fault.
std::string Expand(const std::string& text, const Variables& vars, const PartialLoader& partials);

}  // namespace pf::artgen
