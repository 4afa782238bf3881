#pragma once
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A content problem: names the file, entity, component and field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Layer masks in data: a list of layer names, or a number.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return (bits >> layer) & 1u; }
};

// Reads the designer-set fields of one component (or entity) from scene data.
// Absent fields keep their defaults; a present field of the wrong kind, or a field the
// component does not know, is a ContentError naming where it is.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, std::string context);

    template <class T>
    bool field(const char* name, T& out) {
        const nlohmann::json* value = take(name);
        if (!value) return false;
        try {
            readValue(*value, out);
        } catch (const std::exception& e) {
            fail(name, e.what());
        }
        return true;
    }

    template <class E>
    bool enumField(const char* name, E& out, std::initializer_list<std::pair<const char*, E>> values) {
        const nlohmann::json* value = take(name);
        if (!value) return false;
        if (value->is_string()) {
            for (const auto& [text, v] : values) {
                if (value->get<std::string>() == text) {
                    out = v;
                    return true;
                }
            }
        }
        std::string allowed;
        for (const auto& [text, v] : values) allowed += std::string(allowed.empty() ? "" : ", ") + text;
        fail(name, "expected one of " + allowed + ", got " + value->dump());
    }

    bool has(const char* name) const { return object_.is_object() && object_.contains(name); }
    // The raw value (marks the field as read), or nullptr when absent.
    const nlohmann::json* take(const char* name);
    // Marks a key as known without reading it.
    void ignore(const char* name) { consumed_.insert(name); }
    // Throws when the data holds a field nobody read.
    void finish() const;
    [[noreturn]] void fail(const std::string& field, const std::string& message) const;
    const std::string& context() const { return context_; }

    // Real numbers in content (fields, positions, colours) must be finite and lie within
    // ±MaxNumber: a bigger one would overflow the physics and the drawing.
    static constexpr double MaxNumber = 1e6;
    // The number `v` holds; throws std::invalid_argument for anything else or one out of range.
    static double boundedNumber(const nlohmann::json& v);

    static void readValue(const nlohmann::json& v, bool& out);
    static void readValue(const nlohmann::json& v, int& out);
    static void readValue(const nlohmann::json& v, float& out);
    static void readValue(const nlohmann::json& v, double& out);
    static void readValue(const nlohmann::json& v, std::string& out);
    static void readValue(const nlohmann::json& v, Vec2& out);
    static void readValue(const nlohmann::json& v, Color& out);
    static void readValue(const nlohmann::json& v, LayerMask& out);
    template <class T>
    static void readValue(const nlohmann::json& v, std::vector<T>& out) {
        if (!v.is_array()) throw std::invalid_argument("expected a list, got " + v.dump());
        std::vector<T> items;
        items.reserve(v.size());
        for (const auto& item : v) {
            T t{};
            readValue(item, t);
            items.push_back(std::move(t));
        }
        out = std::move(items);
    }

private:
    const nlohmann::json& object_;
    std::string context_;
    std::set<std::string> consumed_;
};

}  // namespace engine
