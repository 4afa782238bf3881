#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace engine {

// Named physics layers (0..15) and which pairs collide. Every pair collides until told otherwise.
class Layers {
public:
    static constexpr int kCount = 16;  // Box2D filters have 16 bits

    static void define(int index, const std::string& name);
    static std::optional<int> indexOf(const std::string& name);
    static const std::string& nameOf(int index);
    static std::uint32_t mask(std::initializer_list<const char*> names);
    static std::uint32_t maskOf(const std::string& name);

    static void setCollides(int a, int b, bool collides);
    static bool collides(int a, int b);
    static std::uint32_t collisionMask(int layer);

    // {"layers": ["Default", "Ground", ...], "ignore": [["Enemy", "Enemy"], ...]}
    static void loadFromJsonText(const std::string& text);
    static void reset();
};

}  // namespace engine
