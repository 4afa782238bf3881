/*
 * Evaluates a short arithmetic text straight to a double, by recursive descent and with no tree in
 * between. Each precedence level is one method: sum calls product, product calls unary, unary
 * calls primary, and primary goes back to sum for a bracketed part. They share one read position
 * that only moves forward. The first problem ends the run with an ArtError that carries the source
 * location and the whole text.
 */
#include "tools/artgen/expression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace artgen {

namespace {

class Parser {
public:
    Parser(const std::string& text, const SourceLocation& where) : _text(text), _where(where) {}

    double parse() {
        if (_text.empty()) fail("a number is missing");
        const double value = sum();
        // Catches whatever the grammar could not use, such as a stray ')' or a space after a
        // number, since no level skips spaces.
        if (_pos != _text.size()) fail("unexpected '" + _text.substr(_pos) + "'");
        return value;
    }

private:
    // Folds from left to right, so 7-2-1 gives 4. Taking each operand from product is what makes
    // 2+3*4 come out as 14.
    double sum() {
        double value = product();
        while (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) {
            const char op = _text[_pos++];
            const double rhs = product();
            value = op == '+' ? value + rhs : value - rhs;
        }
        return value;
    }

    double product() {
        double value = unary();
        while (_pos < _text.size() && (_text[_pos] == '*' || _text[_pos] == '/' || _text[_pos] == '%')) {
            const char op = _text[_pos++];
            const double rhs = unary();
            if (op == '*') {
                value *= rhs;
            } else {
                // Guards % as well as /. fmod keeps fractions and takes the sign of the left side,
                // so -7%3 is -1.
                if (rhs == 0) fail("division by zero");
                value = op == '/' ? value / rhs : std::fmod(value, rhs);
            }
        }
        return value;
    }

    double unary() {
        if (_pos < _text.size() && _text[_pos] == '-') {
            ++_pos;
            return -unary();
        }
        if (_pos < _text.size() && _text[_pos] == '+') {
            ++_pos;
            return unary();
        }
        return primary();
    }

    double primary() {
        if (_pos < _text.size() && _text[_pos] == '(') {
            ++_pos;
            const double value = sum();
            if (_pos >= _text.size() || _text[_pos] != ')') fail("a ')' is missing");
            ++_pos;
            return value;
        }
        const std::size_t start = _pos;
        while (_pos < _text.size() && (std::isdigit(static_cast<unsigned char>(_text[_pos])) || _text[_pos] == '.'))
            ++_pos;
        if (start == _pos) fail("'" + _text + "' is not a number");
        char* end = nullptr;
        const std::string digits = _text.substr(start, _pos - start);
        const double value = std::strtod(digits.c_str(), &end);
        // The scan above takes any run of digits and dots, so 1.2.3 gets this far; strtod stops
        // after 1.2 and the leftover is refused.
        if (end != digits.c_str() + digits.size()) fail("'" + digits + "' is not a number");
        return value;
    }

    [[noreturn]] void fail(const std::string& message) const {
        throw ArtError(_where, message + " in '" + _text + "'");
    }

    // References, so a parser must not outlive the strings it was given; evaluate uses it only as
    // a temporary.
    const std::string& _text;
    const SourceLocation& _where;
    std::size_t _pos = 0;
};

}  // namespace

double evaluate(const std::string& text, const SourceLocation& where) { return Parser(text, where).parse(); }

int evaluateInt(const std::string& text, const SourceLocation& where) {
    // lround takes halves away from zero: 5/2 gives 3 and -5/2 gives -3.
    return static_cast<int>(std::lround(evaluate(text, where)));
}

}  // namespace artgen
