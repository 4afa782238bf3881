/*
 * Keeps the names of the 16 physics layers and a matrix with one bit mask per layer, where bit b
 * of row a says whether a and b collide. Names are turned into indices and masks here, and
 * Collider2D takes its filter bits from collisionMask.
 */
#include "engine/physics/layers.h"
#include "engine/platform/bounded_json.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {
namespace {
struct State {
    std::array<std::string, Layers::kCount> names;
    std::array<std::uint32_t, Layers::kCount> matrix;
    State() {
        names[0] = "Default";
        matrix.fill(0xFFFFu);
    }
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Layers::define(int index, const std::string& name) {
    if (index < 0 || index >= kCount) throw std::out_of_range("physics layer index " + std::to_string(index));
    state().names[static_cast<std::size_t>(index)] = name;
}

// An exact match; if a name is used twice, the lowest index wins.
std::optional<int> Layers::indexOf(const std::string& name) {
    for (int i = 0; i < kCount; ++i) {
        if (state().names[static_cast<std::size_t>(i)] == name) return i;
    }
    return std::nullopt;
}

const std::string& Layers::nameOf(int index) {
    // Static, so the returned reference stays valid for an index out of range.
    static const std::string none;
    return index >= 0 && index < kCount ? state().names[static_cast<std::size_t>(index)] : none;
}

std::uint32_t Layers::maskOf(const std::string& name) {
    auto i = indexOf(name);
    if (!i) throw std::invalid_argument("unknown physics layer \"" + name + "\"");
    return 1u << *i;
}

// Combines layers by name: those at indices 0 and 3 give 9. An unknown name throws through maskOf.
std::uint32_t Layers::mask(std::initializer_list<const char*> names) {
    std::uint32_t m = 0;
    for (const char* n : names) m |= maskOf(n);
    return m;
}

// Changes both rows to keep the matrix symmetric. From the default, separating 1 and 2 leaves row
// 1 at 0xFFFB and row 2 at 0xFFFD. Both indices must be in 0..15.
void Layers::setCollides(int a, int b, bool collides) {
    auto& m = state().matrix;
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collides) {
        m[static_cast<std::size_t>(a)] |= bitB;
        m[static_cast<std::size_t>(b)] |= bitA;
    } else {
        m[static_cast<std::size_t>(a)] &= ~bitB;
        m[static_cast<std::size_t>(b)] &= ~bitA;
    }
}

bool Layers::collides(int a, int b) { return (state().matrix[static_cast<std::size_t>(a)] >> b) & 1u; }

std::uint32_t Layers::collisionMask(int layer) {
    return layer >= 0 && layer < kCount ? state().matrix[static_cast<std::size_t>(layer)] : 0xFFFFu;
}

void Layers::loadFromJsonText(const std::string& text) {
    // Parsed before the reset, so the present layers stand if parsing throws.
    const auto json = parseJsonBoundedOrThrow(text);
    reset();
    const auto& layers = json.at("layers");
    for (std::size_t i = 0; i < layers.size(); ++i) define(static_cast<int>(i), layers[i].get<std::string>());
    if (json.contains("ignore")) {
        for (const auto& pair : json["ignore"]) {
            const auto a = indexOf(pair.at(0).get<std::string>());
            const auto b = indexOf(pair.at(1).get<std::string>());
            // Names are looked up after all layers are defined. A pair naming one layer twice
            // stops it from colliding with itself.
            if (!a || !b) throw std::invalid_argument("unknown layer in ignore pair " + pair.dump());
            setCollides(*a, *b, false);
        }
    }
}

void Layers::reset() { state() = State{}; }

}  // namespace engine
