/*
 * Parses JSON under limits on size, nesting and, if asked, repeated keys. The size is checked
 * before parsing and the rest in a callback during it, so the parser stops at the first limit
 * crossed. Exceptions from the JSON parsing are caught inside and become an empty result with a
 * message; the throwing variant is built on top of that.
 */
#include "engine/platform/bounded_json.h"

#include <stdexcept>

#include <set>
#include <vector>

namespace engine {
namespace {

// Thrown from the parser's callback to stop at the first bound crossed.
struct LimitCrossed {
    std::string what;
};

// Shared by both JSON types: nlohmann::json sorts object keys, while ordered_json keeps them as
// written.
template <class Json>
std::optional<Json> parseBounded(std::string_view text, const JsonLimits& limits, std::string* error) {
    auto refuse = [error](std::string what) -> std::optional<Json> {
        if (error) *error = std::move(what);
        return std::nullopt;
    };
    // Text of exactly maxBytes is still accepted.
    if (text.size() > limits.maxBytes) {
        return refuse("the text is larger than " + std::to_string(limits.maxBytes) + " bytes");
    }

    // The keys seen so far in each object that is open, innermost last.
    std::vector<std::set<std::string>> openObjects;
    auto check = [&](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // `depth` counts the containers around the one that starts.
                if (depth >= limits.maxDepth) {
                    // With maxDepth 2, [[1]] passes, its brackets opening at depths 0 and 1, while
                    // [[[1]]] is refused at the third bracket, where depth is 2.
                    throw LimitCrossed{"it is nested deeper than " + std::to_string(limits.maxDepth) + " levels"};
                }
                // Each object gets its own set, so {"a": {"a": 1}} is fine while {"a": 1, "a": 2}
                // is refused. Arrays add no set, and object_end removes the one added here.
                if (limits.rejectDuplicateKeys && event == Event::object_start) openObjects.emplace_back();
                break;
            case Event::object_end:
                if (limits.rejectDuplicateKeys && !openObjects.empty()) openObjects.pop_back();
                break;
            case Event::key:
                // At this event the parsed value is the key itself. insert() reports false when
                // the key is already in the innermost open object. Without this check the parser
                // would accept the repeated key.
                if (limits.rejectDuplicateKeys && !openObjects.empty() &&
                    !openObjects.back().insert(parsed.template get<std::string>()).second) {
                    throw LimitCrossed{"the key \"" + parsed.template get<std::string>() +
                                       "\" appears twice in one object"};
                }
                break;
            default:
                break;
        }
        // True keeps the element; false would silently drop it from the result, so limits are
        // enforced by throwing.
        return true;
    };

    // parse_error derives from the library's general exception, so its handler has to stand before
    // that one.
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const LimitCrossed& crossed) {
        return refuse(crossed.what);
    } catch (const nlohmann::json::parse_error& parseError) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
        std::string what = parseError.what();
        if (auto tagEnd = what.find("] "); tagEnd != std::string::npos) what.erase(0, tagEnd + 2);
        return refuse(what);
    } catch (const nlohmann::json::exception& other) {
        return refuse(other.what());
    }
}

}  // namespace

std::optional<nlohmann::json> parseJsonBounded(std::string_view text, const JsonLimits& limits, std::string* error) {
    return parseBounded<nlohmann::json>(text, limits, error);
}

std::optional<nlohmann::ordered_json> parseOrderedJsonBounded(std::string_view text, const JsonLimits& limits,
                                                              std::string* error) {
    return parseBounded<nlohmann::ordered_json>(text, limits, error);
}

// For callers that prefer an exception: the same message arrives in a std::runtime_error.
nlohmann::json parseJsonBoundedOrThrow(std::string_view text, const JsonLimits& limits) {
    std::string error;
    std::optional<nlohmann::json> parsed = parseJsonBounded(text, limits, &error);
    if (!parsed) throw std::runtime_error(error);
    return std::move(*parsed);
}

}  // namespace engine
