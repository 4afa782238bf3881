#pragma once
#include <array>
#include <cstdint>
#include <string>

// The six gold packs sold for real money, in the order they are registered with the
// purchase service.
enum class EnumShopId : int32_t { Gold15000 = 0, Gold40000 = 1, Gold100000 = 2, Gold240000 = 3, Gold560000 = 4, Gold1280000 = 5 };

struct GoldPack {
    EnumShopId enumShopId;
    const char* productId;  // the store's product identifier
    int gold;               // what a completed purchase adds
    const char* goldText;   // the amount as its card shows it
};

inline constexpr std::array<GoldPack, 6> GoldPacks{{
    {EnumShopId::Gold15000, "gold15000", 15000, "15000"},
    {EnumShopId::Gold40000, "gold40000", 40000, "40000"},
    {EnumShopId::Gold100000, "gold100000", 100000, "100000"},
    {EnumShopId::Gold240000, "gold240000", 240000, "240000"},
    {EnumShopId::Gold560000, "gold560000", 560000, "560000"},
    {EnumShopId::Gold1280000, "gold1280000", 1280000, "1280000"},
}};

// The pack of an id; the first pack for a value outside the enumeration.
const GoldPack& GoldPackOf(EnumShopId enumShopId);

// The in-app purchase service as the gold tab uses it. No purchase service is plugged in yet:
// it never reports itself initialised, so the gold cards keep showing "loading" with their
// buttons disabled, and a purchase fails as one before initialisation does.
class IAPManager {
public:
    // Starts the purchase service unless it is initialised (the gold tab asks each time it opens).
    static void Init();
    static bool IsInitialized();
    // The store's localised price of the product; empty before initialisation.
    static std::string GetProductPriceFromStore(const std::string& id);
    static void BuyProductID(const std::string& productId);
};
