/*
 * Expands source text with loops and variables into a flat list of plain lines. expandSource first
 * drops comments and blank lines and builds a tree in which each 'for' line owns its body. emit
 * then walks the tree, fills in variables and repeats each body once per item; this has to wait
 * for the walk, because a variable has a value only while its loop runs. Lines keep the location
 * they were written at, so an error in a repeated line still points to its source.
 */
#include "tools/artgen/source_text.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "tools/artgen/expression.h"

namespace artgen {

// In mid-line a '#' starts a comment only with space before it and space or the line's end after
// it, so "#ff0000" stays a word while "x # note" is cut. A '#' that comes first on the line starts
// a comment whatever follows.
std::string stripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        const bool lineStart = line.find_first_not_of(" \t") == i;
        const bool afterSpace = i > 0 && std::isspace(static_cast<unsigned char>(line[i - 1]));
        const bool beforeSpace = i + 1 >= line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]));
        if (lineStart || (afterSpace && beforeSpace)) return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

namespace {

using Variables = std::map<std::string, std::string>;

// One line as written, before variables are filled in; only loops get a body. The unique_ptr keeps
// each node at a fixed address while the lists grow, which expandSource needs for its pointers to
// open bodies.
struct Node {
    SourceLine line;
    bool isLoop = false;
    std::vector<std::unique_ptr<Node>> body;
};

std::string trimmed(const std::string& text) {
    // Including '\r' lets files with Windows line endings read the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Inside "$(...)" variables may be written without their '$': "$(i*10)".
std::string bareNamesReplaced(const std::string& text, const Variables& vars, const SourceLocation& where) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Only a letter or underscore can start a name, so digits and operators are copied: with i
        // = 3, "i*10" becomes "3*10".
        if (!std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != '_') {
            out += text[i++];
            continue;
        }
        std::string name;
        while (i < text.size() && isNameChar(text[i])) name += text[i++];
        const auto it = vars.find(name);
        if (it == vars.end()) throw ArtError(where, "unknown variable '" + name + "'");
        // A negative value works here too: with i = -2, "5-i" becomes "5--2", which the evaluator
        // reads as 7.
        out += it->second;
    }
    return out;
}

// Replaces $name, ${name} and $(expression) and copies the rest. Inserted values are not scanned
// again. The braces mark where a name ends: "${i}x" uses i, while "$ix" looks for a variable ix.
std::string substitute(const std::string& text, const Variables& vars, const SourceLocation& where) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '(') {
            int depth = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                if (text[j] == '(') ++depth;
                // Stops at the bracket that closes the first one: in "$((1+2)*3)" the inner ')'
                // only brings depth from 2 to 1.
                if (text[j] == ')' && --depth == 0) break;
            }
            if (j >= text.size()) throw ArtError(where, "'$(' without its ')'");
            // '$' forms inside the brackets are filled in first, then bare names, and the result
            // is rounded to an integer, so "$(7/2)" writes 4.
            const std::string inner = substitute(text.substr(i + 2, j - i - 2), vars, where);
            out += std::to_string(evaluateInt(bareNamesReplaced(inner, vars, where), where));
            i = j;
            continue;
        }
        std::string name;
        std::size_t next = i + 1;
        if (next < text.size() && text[next] == '{') {
            const auto close = text.find('}', next);
            if (close == std::string::npos) throw ArtError(where, "'${' without its '}'");
            name = text.substr(next + 1, close - next - 1);
            next = close + 1;
        } else {
            while (next < text.size() && isNameChar(text[next])) name += text[next++];
        }
        const auto it = vars.find(name);
        if (name.empty() || it == vars.end()) throw ArtError(where, "unknown variable '$" + name + "'");
        out += it->second;
        // next is already past the name, and the loop's own ++i makes up for the 1 taken off here.
        i = next - 1;
    }
    return out;
}

// A word such as 1..4 becomes every integer from end to end, both included, and 4..1 counts down.
// A word with a ':' is kept whole even if it has dots, because its parts are values for several
// variables.
std::vector<std::string> loopItems(const std::vector<std::string>& words, const SourceLocation& where) {
    std::vector<std::string> items;
    for (const auto& word : words) {
        const auto dots = word.find("..");
        if (dots == std::string::npos || word.find(':') != std::string::npos) {
            items.push_back(word);
            continue;
        }
        const int from = evaluateInt(word.substr(0, dots), where);
        const int to = evaluateInt(word.substr(dots + 2), where);
        const int step = from <= to ? 1 : -1;
        for (int v = from;; v += step) {
            items.push_back(std::to_string(v));
            // Tested after the push, so 3..3 still gives one item.
            if (v == to) break;
        }
    }
    return items;
}

// Empty parts are kept: "a::b" gives three and an empty text gives one. emit counts on this to
// match values to names and to refuse an empty name.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

void emit(const std::vector<std::unique_ptr<Node>>& nodes, const Variables& vars, std::vector<SourceLine>& out) {
    for (const auto& node : nodes) {
        const SourceLocation& where = node->line.where;
        // Loop headers are filled in as well, so an inner range can depend on an outer variable,
        // as in "for j in 0..$i".
        const std::string text = substitute(node->line.text, vars, where);
        if (!node->isLoop) {
            out.push_back({where, text});
            continue;
        }
        // for <names> in <items...>
        const auto words = splitWords(text);
        if (words.size() < 4 || words[2] != "in") throw ArtError(where, "a loop reads 'for <name> in <items...>'");
        const auto names = splitAt(words[1], ':');
        for (const auto& name : names)
            if (name.empty() || !std::all_of(name.begin(), name.end(), isNameChar))
                throw ArtError(where, "'" + name + "' is not a loop variable name");
        const auto items = loopItems({words.begin() + 3, words.end()}, where);
        for (const auto& item : items) {
            // With the names x:y, the item 3:5 sets x to 3 and y to 5; any other number of values
            // is an error.
            const auto values = splitAt(item, ':');
            if (values.size() != names.size())
                throw ArtError(where, "item '" + item + "' needs " + std::to_string(names.size()) + " values");
            // A new copy for each item, so a loop variable hides an outer one of the same name
            // only inside this body.
            Variables inner = vars;
            for (std::size_t k = 0; k < names.size(); ++k) inner[names[k]] = values[k];
            emit(node->body, inner, out);
        }
    }
}

}  // namespace

std::vector<SourceLine> expandSource(std::string_view text, const std::string& fileName) {
    std::vector<std::unique_ptr<Node>> root;
    // The last entry is the list that new nodes go into. open and openLoops grow and shrink
    // together, so open stays one entry longer and root is never popped.
    std::vector<std::vector<std::unique_ptr<Node>>*> open{&root};
    std::vector<Node*> openLoops;

    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = trimmed(stripComment(raw));
        if (line.empty()) continue;
        const SourceLocation where{fileName, lineNo};
        const auto words = splitWords(line);
        if (words[0] == "endfor") {
            if (openLoops.empty()) throw ArtError(where, "'endfor' without a 'for'");
            openLoops.pop_back();
            open.pop_back();
            continue;
        }
        auto node = std::make_unique<Node>();
        node->line = {where, line};
        node->isLoop = words[0] == "for";
        // Taken before the move below empties node; the object itself stays where it is.
        Node* added = node.get();
        open.back()->push_back(std::move(node));
        if (added->isLoop) {
            openLoops.push_back(added);
            open.push_back(&added->body);
        }
    }
    // Reports the innermost loop still open, at the line of its 'for'.
    if (!openLoops.empty()) throw ArtError(openLoops.back()->line.where, "'for' without its 'endfor'");

    std::vector<SourceLine> out;
    // Starts with no variables, so a '$' name outside every loop is an error.
    emit(root, {}, out);
    return out;
}

}  // namespace artgen
