#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

// The short-lived visual effects shown through EffectsManager; the values are fixed.
enum class EnumEffects : int32_t {
    Explosion = 0,
    BulletFade = 1,
    BloodSplat = 2,
    PickUpItem = 3,
};

// The member's name ("Explosion"), or "" for a value outside the enumeration.
constexpr std::string_view EnumEffectsName(EnumEffects effect) {
    constexpr std::string_view names[] = {"Explosion", "BulletFade", "BloodSplat", "PickUpItem"};
    const auto index = static_cast<int32_t>(effect);
    return index >= 0 && index < static_cast<int32_t>(std::size(names)) ? names[index] : std::string_view();
}
