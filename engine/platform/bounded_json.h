#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Bounds for JSON that comes from outside the program: files, imports, values kept in a save.
// A text past a bound is refused while it is parsed, before anything deep or large is built,
// so that later code (copies, dumps, walks) never meets a document that could exhaust the stack.
struct JsonLimits {
    std::size_t maxBytes = 8 * 1024 * 1024;  // length of the whole text
    int maxDepth = 128;                      // arrays and objects inside one another; [] is 1
    bool rejectDuplicateKeys = false;        // a key twice in one object is an error, instead of
                                             // the last one silently winning
};

// Parses `text` within `limits`. Returns the document, or nothing with `error` (when given) set
// to a plain sentence: too large, nested too deep, a key given twice, or where the syntax breaks.
// Never throws for bad input.
//
//   std::string error;
//   auto scene = engine::parseJsonBounded(text, {}, &error);
//   if (!scene) return fail(path + ": " + error);
std::optional<nlohmann::json> parseJsonBounded(std::string_view text, const JsonLimits& limits = {},
                                               std::string* error = nullptr);

// The same for code that reports failures by exception: throws std::runtime_error with the
// plain sentence instead of answering nothing.
nlohmann::json parseJsonBoundedOrThrow(std::string_view text, const JsonLimits& limits = {});

// The same, keeping object members in their written order.
std::optional<nlohmann::ordered_json> parseOrderedJsonBounded(std::string_view text, const JsonLimits& limits = {},
                                                              std::string* error = nullptr);

}  // namespace engine
