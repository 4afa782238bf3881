/*
 * Keeps one process-wide list of shop cards behind static calls; cards enter and leave it by
 * reference, and an update asks each listed card to redraw itself.
 */
#include "game/armory/screens/armory_shop_manager.h"

#include "game/armory/screens/registered_components.h"

namespace {
RegisteredComponents<IArmoryShopItemComponent>& Cards() {
    // Built at the first call, so it doesn't depend on the initialization order of other static
    // objects.
    static RegisteredComponents<IArmoryShopItemComponent> cards;
    return cards;
}
}  // namespace

void ArmoryShopManager::AddArmoryShopItemComponent(engine::Ref<IArmoryShopItemComponent> card) { Cards().Add(card); }

void ArmoryShopManager::RemoveArmoryShopItemComponent(engine::Ref<IArmoryShopItemComponent> card) {
    Cards().Remove(card);
}

void ArmoryShopManager::UpdateArmoryShopItems() {
    Cards().ForEach([](IArmoryShopItemComponent& card) { card.UpdateArmoryShopItem(); });
}

std::size_t ArmoryShopManager::CountArmoryShopItemComponents() { return Cards().Count(); }

void ArmoryShopManager::ResetForTests() { Cards().Clear(); }
