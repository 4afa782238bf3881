/*
 * Turns JSON values into typed C++ values while recording which keys were asked for. A caller
 * wraps one JSON object, asks for its fields by name, then calls finish, which refuses any key
 * left over. The readValue overloads know nothing of where the value sits: they throw
 * std::invalid_argument, and the field template catches that and rethrows it through fail with the
 * context and field name. They write the output only once the value has passed its checks, so a
 * refused field leaves the default untouched.
 */
#include "engine/scene/field_reader.h"

#include <cmath>
#include <limits>

#include "engine/physics/layers.h"

namespace engine {

// Only a reference to the object is kept, so the JSON must outlive the reader. The check uses the
// member because the parameter has already been moved from.
FieldReader::FieldReader(const nlohmann::json& object, std::string context)
    : object_(object), context_(std::move(context)) {
    if (!object_.is_object()) throw ContentError(context_ + ": expected an object, got " + object_.dump());
}

const nlohmann::json* FieldReader::take(const char* name) {
    // The name is recorded even when the key is absent. Taking the same key twice is harmless,
    // which lets a caller inspect the raw value and then read it with field.
    consumed_.insert(name);
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

void FieldReader::finish() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!consumed_.count(it.key())) throw ContentError(context_ + ": unknown field '" + it.key() + "'");
    }
}

void FieldReader::fail(const std::string& field, const std::string& message) const {
    throw ContentError(context_ + " field '" + field + "': " + message);
}

void FieldReader::readValue(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) throw std::invalid_argument("expected true or false, got " + v.dump());
    out = v.get<bool>();
}

void FieldReader::readValue(const nlohmann::json& v, int& out) {
    if (v.is_number_integer()) {
        const auto wide = v.get<long long>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            throw std::invalid_argument("integer out of range: " + v.dump());
        }
        out = static_cast<int>(wide);
        return;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A float with no fraction counts as whole: 3.0 reads as 3, while 3.5 falls through to the
        // error. The bound keeps the cast to int within range.
        if (std::floor(d) == d && std::abs(d) < 2147483647.0) {
            out = static_cast<int>(d);
            return;
        }
    }
    throw std::invalid_argument("expected a whole number, got " + v.dump());
}

double FieldReader::boundedNumber(const nlohmann::json& v) {
    if (!v.is_number()) throw std::invalid_argument("expected a number, got " + v.dump());
    const double d = v.get<double>();
    // The limit itself passes: 1000000 is accepted and 1000000.5 is not.
    if (!std::isfinite(d) || std::abs(d) > MaxNumber) {
        throw std::invalid_argument("number " + v.dump() + " is out of range (content numbers lie within -" +
                                    std::to_string(static_cast<long long>(MaxNumber)) + " and " +
                                    std::to_string(static_cast<long long>(MaxNumber)) + ")");
    }
    return d;
}

void FieldReader::readValue(const nlohmann::json& v, float& out) { out = static_cast<float>(boundedNumber(v)); }

void FieldReader::readValue(const nlohmann::json& v, double& out) { out = boundedNumber(v); }

void FieldReader::readValue(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) throw std::invalid_argument("expected text, got " + v.dump());
    out = v.get<std::string>();
}

void FieldReader::readValue(const nlohmann::json& v, Vec2& out) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {static_cast<float>(boundedNumber(v[0])), static_cast<float>(boundedNumber(v[1]))};
        return;
    }
    if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
        out = {static_cast<float>(boundedNumber(v["x"])), static_cast<float>(boundedNumber(v["y"]))};
        return;
    }
    throw std::invalid_argument("expected [x, y], got " + v.dump());
}

void FieldReader::readValue(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Converts two hex digits at an offset to 0..1. For "#ff8000" the offsets 1, 3 and 5
            // give 1.0, about 0.502 and 0.0, and the missing alpha becomes 1.0. If stoi throws,
            // the empty catch lets control reach the shared error at the end.
            auto hex = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            try {
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (const std::exception&) {
            }
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Starts opaque white, so a three-number list keeps alpha at 1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) throw std::invalid_argument("expected a colour, got " + v.dump());
            c[i] = static_cast<float>(boundedNumber(v[i]));
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    throw std::invalid_argument("expected a colour \"#rrggbb[aa]\" or [r, g, b, a] in 0..1, got " + v.dump());
}

void FieldReader::readValue(const nlohmann::json& v, LayerMask& out) {
    if (v.is_number_unsigned() || v.is_number_integer()) {
        out.bits = v.get<std::uint32_t>();
        return;
    }
    if (v.is_array()) {
        std::uint32_t bits = 0;
        for (const auto& name : v) {
            if (!name.is_string()) throw std::invalid_argument("expected layer names, got " + v.dump());
            // Names combine by OR, so order and repeats do not matter, and an empty list gives a
            // mask of 0.
            bits |= Layers::maskOf(name.get<std::string>());
        }
        out.bits = bits;
        return;
    }
    throw std::invalid_argument("expected a list of layer names, got " + v.dump());
}

}  // namespace engine
