#pragma once
#include <array>
#include <cstdint>

// The gold packs of the gold shop, in the store's order.
enum class EnumShopId : int32_t {
    Gold15000 = 0,
    Gold40000 = 1,
    Gold100000 = 2,
    Gold240000 = 3,
    Gold560000 = 4,
    Gold1280000 = 5,
};

inline constexpr std::array<EnumShopId, 6> EnumShopIdValues = {EnumShopId::Gold15000,  EnumShopId::Gold40000,
                                                               EnumShopId::Gold100000, EnumShopId::Gold240000,
                                                               EnumShopId::Gold560000, EnumShopId::Gold1280000};

// "Gold15000".
const char* ToString(EnumShopId id);
