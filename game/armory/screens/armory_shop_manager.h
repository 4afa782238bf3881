#pragma once
#include <cstddef>

#include "engine/core/object.h"

// A shop card: redraws itself from the stored armory lists.
class IArmoryShopItemComponent {
public:
    virtual ~IArmoryShopItemComponent() = default;
    virtual void UpdateArmoryShopItem() = 0;
};

// The shop's cards that are on screen: they register while enabled, so after a purchase only
// the cards of the tab shown are redrawn.
class ArmoryShopManager {
public:
    static void AddArmoryShopItemComponent(engine::Ref<IArmoryShopItemComponent> card);
    static void RemoveArmoryShopItemComponent(engine::Ref<IArmoryShopItemComponent> card);
    // Redraws every registered card in registration order; a card that leaves or is destroyed
    // during the walk is skipped.
    static void UpdateArmoryShopItems();

    static std::size_t CountArmoryShopItemComponents();
    static void ResetForTests();
};
