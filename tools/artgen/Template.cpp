/*
 * Expands the template text by copying plain stretches to the output and acting on each tag
 * between double braces. ExpandDepth walks the tags left to right, calls itself for partials and
 * sends expressions to Evaluate, which runs a one-use recursive descent parser. One variable map
 * is shared by all nesting levels, so a definition inside a partial stays in force after it.
 * Expression errors start as plain runtime errors and gain a line number on the way out as
 * TemplateError.
 */
#include "tools/artgen/Template.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pf::artgen {
namespace {

// Each precedence level has its own method, from Comparison (loosest) down to Primary, and each
// leaves pos_ just after what it consumed. The string and the map are held by reference, so both
// must outlive the parser.
class ExprParser {
 public:
  ExprParser(const std::string& s, const Variables& vars) : s_(s), vars_(vars) {}

  double Parse() {
    double v = Comparison();
    Skip();
    if (pos_ != s_.size()) Fail("unexpected '" + s_.substr(pos_) + "'");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& m) const { throw std::runtime_error(m + " in '" + s_ + "'"); }
  void Skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips white space, then consumes tok only on a full match; at the end of the text it simply
  // returns false.
  bool Eat(const char* tok) {
    Skip();
    size_t n = std::char_traits<char>::length(tok);
    if (s_.compare(pos_, n, tok) == 0) {
      pos_ += n;
      return true;
    }
    return false;
  }
  double Comparison() {
    double a = Sum();
    for (;;) {
      // The two-character operators are tried first, or '<' would match the start of '<='. Results
      // are 1 or 0 and chain from the left, so 3 > 2 > 1 becomes 1 > 1, which is 0.
      if (Eat("<=")) {
        a = a <= Sum();
      } else if (Eat(">=")) {
        a = a >= Sum();
      } else if (Eat("==")) {
        a = a == Sum();
      } else if (Eat("!=")) {
        a = a != Sum();
      } else if (Eat("<")) {
        a = a < Sum();
      } else if (Eat(">")) {
        a = a > Sum();
      } else {
        return a;
      }
    }
  }
  // Looping instead of recursing keeps subtraction left-associative: 10 - 3 - 2 is 5, not 9.
  double Sum() {
    double a = Product();
    for (;;) {
      if (Eat("+")) {
        a += Product();
      } else if (Eat("-")) {
        a -= Product();
      } else {
        return a;
      }
    }
  }
  double Product() {
    double a = Unary();
    for (;;) {
      if (Eat("*")) {
        a *= Unary();
      } else if (Eat("/")) {
        double b = Unary();
        if (b == 0.0) Fail("division by zero");
        a /= b;
      } else {
        return a;
      }
    }
  }
  double Unary() {
    if (Eat("-")) return -Unary();
    return Primary();
  }
  double Primary() {
    Skip();
    if (Eat("(")) {
      double v = Comparison();
      if (!Eat(")")) Fail("missing ')'");
      return v;
    }
    if (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) {
      double v = 0.0;
      auto [end, ec] = std::from_chars(s_.data() + pos_, s_.data() + s_.size(), v);
      if (ec != std::errc()) Fail("bad number");
      pos_ = end - s_.data();
      return v;
    }
    size_t start = pos_;
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
      ++pos_;
    if (start == pos_) Fail("expected a value");
    std::string name = s_.substr(start, pos_ - start);
    if (Eat("(")) {
      std::vector<double> args;
      if (!Eat(")")) {
        do {
          args.push_back(Comparison());
        } while (Eat(","));
        if (!Eat(")")) Fail("missing ')' after arguments of " + name);
      }
      return Call(name, args);
    }
    auto it = vars_.find(name);
    if (it == vars_.end()) Fail("unknown variable '" + name + "'");
    double v = 0.0;
    const std::string& t = it->second;
    // The whole value must be numeric: '12' works, while '12px' or a colour fails here.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) Fail("variable '" + name + "' is not a number");
    return v;
  }
  double Call(const std::string& f, const std::vector<double>& a) {
    auto need = [&](size_t n) {
      if (a.size() != n) Fail(f + " takes " + std::to_string(n) + " arguments");
    };
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    if (f == "min" || f == "max") {
      if (a.empty()) Fail(f + " needs arguments");
      return f == "min" ? *std::min_element(a.begin(), a.end()) : *std::max_element(a.begin(), a.end());
    }
    if (f == "clamp") {
      need(3);
      return std::clamp(a[0], a[1], a[2]);
    }
    need(1);
    if (f == "floor") return std::floor(a[0]);
    if (f == "ceil") return std::ceil(a[0]);
    if (f == "round") return std::round(a[0]);
    if (f == "abs") return std::fabs(a[0]);
    // Negative arguments count as 0, which avoids a NaN in the drawing.
    if (f == "sqrt") return std::sqrt(std::max(0.0, a[0]));
    if (f == "sin") return std::sin(a[0] * kDeg);
    if (f == "cos") return std::cos(a[0] * kDeg);
    Fail("unknown function '" + f + "'");
  }

  const std::string& s_;
  const Variables& vars_;
  size_t pos_ = 0;
};

std::string FormatNumber(double v) {
  // Tiny values of either sign print as 0; others lose trailing zeros, so 12.5000 becomes 12.5 and
  // 100.0000 becomes 100.
  if (std::fabs(v) < 5e-5) v = 0.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

int LineAt(const std::string& text, size_t pos) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(pos, text.size()), '\n'));
}

std::string ExpandDepth(const std::string& text, Variables& vars, const PartialLoader& partials, int depth) {
  // The top text has depth 0, so eight nested partials are allowed and a ninth fails; this also
  // stops a partial that includes itself.
  if (depth > 8) throw TemplateError(1, "partials nest too deeply");
  std::string out;
  // Each open {{#if}}: whether its body is kept.
  std::vector<bool> keep;
  // Text counts only when all enclosing conditions hold; with none open this is true.
  auto active = [&] { return std::all_of(keep.begin(), keep.end(), [](bool k) { return k; }); };
  std::vector<size_t> ifPos;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find("{{", pos);
    if (open == std::string::npos) {
      if (active()) out.append(text, pos, std::string::npos);
      break;
    }
    if (active()) out.append(text, pos, open - pos);
    size_t close = text.find("}}", open + 2);
    if (close == std::string::npos) throw TemplateError(LineAt(text, open), "'{{' without '}}'");
    std::string tag = text.substr(open + 2, close - open - 2);
    pos = close + 2;
    auto trim = [](std::string s) {
      size_t a = s.find_first_not_of(" \t\n");
      size_t b = s.find_last_not_of(" \t\n");
      return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    tag = trim(tag);
    try {
      if (tag.rfind("=", 0) == 0) {
        if (active()) {
          std::string def = trim(tag.substr(1));
          size_t sp = def.find_first_of(" \t");
          if (sp == std::string::npos) throw std::runtime_error("'{{= NAME EXPR}}' needs an expression");
          std::string expr = trim(def.substr(sp + 1));
          if (expr.size() >= 2 && expr.front() == '"' && expr.back() == '"') {
            vars[def.substr(0, sp)] = expr.substr(1, expr.size() - 2);
          } else {
            vars[def.substr(0, sp)] = FormatNumber(Evaluate(expr, vars));
          }
        }
      } else if (tag.rfind("#if", 0) == 0) {
        ifPos.push_back(open);
        // A condition inside a dropped block is pushed as false without being evaluated, so its
        // {{/if}} still pairs up and unknown names there raise no error.
        keep.push_back(active() ? Evaluate(tag.substr(3), vars) != 0.0 : false);
      } else if (tag == "/if") {
        if (keep.empty()) throw std::runtime_error("'{{/if}}' without '{{#if}}'");
        keep.pop_back();
        ifPos.pop_back();
      } else if (tag.rfind(">", 0) == 0) {
        if (active()) {
          const std::string name = trim(tag.substr(1));
          try {
            out += ExpandDepth(partials(name), vars, partials, depth + 1);
          } catch (const TemplateError& e) {
            // The reported line is the one of the including tag, with the place inside the partial
            // moved into the message.
            throw TemplateError(LineAt(text, open),
                                "in " + name + " line " + std::to_string(e.line()) + ": " + e.what());
          }
        }
      } else if (active()) {
        // A tag that is exactly a variable's name is looked up first, because Evaluate would
        // reject text such as a colour. Numeric values are still normalised: 1.50 prints as 1.5.
        auto it = vars.find(tag);
        if (it != vars.end()) {
          double v = 0.0;
          const std::string& t = it->second;
          auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
          out += (ec == std::errc() && end == t.data() + t.size()) ? FormatNumber(v) : t;
        } else {
          out += FormatNumber(Evaluate(tag, vars));
        }
      }
    } catch (const TemplateError&) {
      throw;
    } catch (const std::exception& e) {
      // Errors from expressions and from the partial loader have no line yet; the line of the
      // tag's opening braces is added.
      throw TemplateError(LineAt(text, open), e.what());
    }
  }
  if (!ifPos.empty()) throw TemplateError(LineAt(text, ifPos.back()), "'{{#if}}' is not closed");
  return out;
}

}  // namespace

double Evaluate(const std::string& expr, const Variables& vars) {
  return ExprParser(expr, vars).Parse();
}

std::string Expand(const std::string& text, const Variables& vars, const PartialLoader& partials) {
  // Works on a copy, so definitions made by the template don't reach the caller's map.
  Variables scope = vars;
  return ExpandDepth(text, scope, partials, 0);
}

}  // namespace pf::artgen
