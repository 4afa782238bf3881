#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

// Every sound the game plays. Names starting with Bgm are music, names starting with Sfx are
// effects; the values are fixed.
enum class EnumSound : int32_t {
    SfxClick = 0,
    SfxDefaultFire = 1,
    SfxFootSteps = 2,
    SfxJump = 3,
    SfxLightning = 4,
    SfxExplosion = 5,
    SfxBloodSplat = 6,
    SfxGold = 7,
    SfxPickUp = 8,
    BgmWorld1 = 9,
    SfxPrisonPickUp = 10,
    SfxCageDestroy = 11,
    SfxSave = 12,
    SfxSpring = 13,
    SfxGainCoin = 14,
    BgmBoss = 15,
    BgmWin = 16,
    BgmLose = 17,
    SfxShotGunBullet = 18,
    SfxGrenadeLauncherBullet = 19,
    BgmWorld2 = 20,
    BgmWorld3 = 21,
    SfxChopper = 22,
    SfxWhoop = 23,
    SfxMysteryCollect = 24,
};

// The member's name ("SfxClick"), or "" for a value outside the enumeration.
constexpr std::string_view EnumSoundName(EnumSound sound) {
    constexpr std::string_view names[] = {
        "SfxClick",       "SfxDefaultFire",   "SfxFootSteps", "SfxJump",          "SfxLightning",
        "SfxExplosion",   "SfxBloodSplat",    "SfxGold",      "SfxPickUp",        "BgmWorld1",
        "SfxPrisonPickUp", "SfxCageDestroy",  "SfxSave",      "SfxSpring",        "SfxGainCoin",
        "BgmBoss",        "BgmWin",           "BgmLose",      "SfxShotGunBullet", "SfxGrenadeLauncherBullet",
        "BgmWorld2",      "BgmWorld3",        "SfxChopper",   "SfxWhoop",         "SfxMysteryCollect",
    };
    const auto index = static_cast<int32_t>(sound);
    return index >= 0 && index < static_cast<int32_t>(std::size(names)) ? names[index] : std::string_view();
}
