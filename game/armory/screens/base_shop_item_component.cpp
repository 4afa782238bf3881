/*
 * Holds what the shop cards of all slots share: reading paths, binding the button, registering
 * while enabled, finding the shop and drawing lock, price and picture. Derived cards decide what a
 * press does and which state is drawn.
 */
#include "game/armory/screens/base_shop_item_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "game/app/button_binding.h"
#include "game/app/widget_lookup.h"
#include "game/armory/screens/armory_shop_component.h"
#include "game/armory/screens/armory_widgets.h"

void BaseShopItemComponent::read(engine::FieldReader& reader) {
    reader.field("armoryShopItemImage", armoryShopItemImage);
    reader.field("costText", costText);
    reader.field("armoryShopItemButton", armoryShopItemButton);
    reader.field("lockImage", lockImage);
    reader.field("stateBadge", stateBadge);
    // Scene data replaces only the name inside the two badge references.
    reader.field("maxBadge", maxBadge.name);
    reader.field("soldBadge", soldBadge.name);
}

void BaseShopItemComponent::onCreate() {
    BindButtonClick(entity(), armoryShopItemButton, [this] { OnClickArmoryShopItemButton(); });
}

void BaseShopItemComponent::onEnable() {
    ArmoryShopManager::AddArmoryShopItemComponent(engine::Ref<IArmoryShopItemComponent>(this));
}

void BaseShopItemComponent::onDisable() {
    ArmoryShopManager::RemoveArmoryShopItemComponent(engine::Ref<IArmoryShopItemComponent>(this));
}

ArmoryShopComponent* BaseShopItemComponent::Shop() {
    // The search up the parents runs at the first use and again whenever the reference is empty.
    // The result is null for a card with no shop above it, so callers must check it.
    if (!armoryShopComponent) armoryShopComponent = entity().getComponentInParent<ArmoryShopComponent>();
    return armoryShopComponent.get();
}

void BaseShopItemComponent::DrawLock(bool isUnlocked) {
    ShowWidget(entity(), lockImage, !isUnlocked);
    SetButtonEnabled(FindWidget<engine::UIGroup>(entity(), armoryShopItemButton), isUnlocked);
}

void BaseShopItemComponent::DrawCost(const std::string& text, const SpriteRef* badge) {
    SetWidgetText(entity(), costText, text);
    // An empty path means the card has no ribbon. It has to stop here, since an empty path
    // otherwise names the card itself and hiding the badge would hide the card.
    if (stateBadge.empty()) return;
    ShowWidget(entity(), stateBadge, badge != nullptr);
    if (badge) ShowSprite(FindWidget<engine::UIImage>(entity(), stateBadge), *badge);
}

void BaseShopItemComponent::DrawPicture(const SpriteRef& sprite) {
    ShowSprite(FindWidget<engine::UIImage>(entity(), armoryShopItemImage), sprite);
}
