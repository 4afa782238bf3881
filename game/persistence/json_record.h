#pragma once
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/bounded_json.h"

// Reading and writing the small JSON records kept in the player data store. Records are
// written with their fields in declaration order and no white space. Reading ignores fields
// the record does not have and leaves missing ones at their defaults, but a known field of the
// wrong type is an error: std::invalid_argument naming the record and the field.
class JsonRecord {
public:
    using Json = nlohmann::ordered_json;

    // The bounds of every JSON text the store reads: a whole record as the cloud keeps it is a
    // few kilobytes and three levels deep. A field given twice is refused rather than the last
    // one silently winning.
    static constexpr engine::JsonLimits Limits{4 * 1024 * 1024, 32, true};

    static Json ParseObject(std::string_view text, std::string_view record) {
        std::string error;
        std::optional<Json> parsed = engine::parseOrderedJsonBounded(text, Limits, &error);
        if (!parsed) Fail(record, "is not valid JSON: " + error);
        if (!parsed->is_object()) Fail(record, "is not a JSON object");
        return std::move(*parsed);
    }

    static void ReadInt(const Json& object, const char* field, int32_t& out, std::string_view record) {
        auto it = object.find(field);
        if (it == object.end()) return;
        if (it->is_number_integer()) {
            if (it->is_number_unsigned()) {
                auto value = it->get<uint64_t>();
                if (value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                    out = static_cast<int32_t>(value);
                    return;
                }
            } else {
                auto value = it->get<int64_t>();
                if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                    out = static_cast<int32_t>(value);
                    return;
                }
            }
        }
        Fail(record, std::string("field ") + field + " is not a 32-bit integer");
    }

    template <class E>
    static void ReadEnum(const Json& object, const char* field, E& out, std::string_view record) {
        auto raw = static_cast<int32_t>(out);
        ReadInt(object, field, raw, record);
        out = static_cast<E>(raw);
    }

    static void ReadBool(const Json& object, const char* field, bool& out, std::string_view record) {
        auto it = object.find(field);
        if (it == object.end()) return;
        if (!it->is_boolean()) Fail(record, std::string("field ") + field + " is not true or false");
        out = it->get<bool>();
    }

    static void ReadString(const Json& object, const char* field, std::string& out, std::string_view record) {
        auto it = object.find(field);
        if (it == object.end()) return;
        if (!it->is_string()) Fail(record, std::string("field ") + field + " is not a text");
        out = it->get<std::string>();
    }

    // Calls readEntry(entryObject) for each element of the array field; a missing field reads
    // as an empty list.
    template <class F>
    static void ReadObjectArray(const Json& object, const char* field, std::string_view record, F&& readEntry) {
        auto it = object.find(field);
        if (it == object.end()) return;
        if (!it->is_array()) Fail(record, std::string("field ") + field + " is not an array");
        for (const auto& element : *it) {
            if (!element.is_object()) Fail(record, std::string("an entry of ") + field + " is not an object");
            readEntry(element);
        }
    }

    static std::string Dump(const Json& value) {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    [[noreturn]] static void Fail(std::string_view record, const std::string& what) {
        throw std::invalid_argument(std::string(record) + ": " + what);
    }
};
