/*
 * Runs the shop's tabs and opens its panels. An item tab goes through ShowList, which calls
 * SetScrollView, then ShowSlotList, then AdjustContentSize; the last two work on the
 * _currentScrollRect that the first one sets, so the order matters. The gold tab stops after
 * SetScrollView and calls IAPManager::Init instead. Requests to show an item come in through
 * ShowArmoryUpgrade and ShowArmoryPurchase, where OpenPanel fills the panel before it becomes
 * visible.
 */
#include "game/armory/screens/armory_shop_component.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/armory_slot.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/armory/screens/list_cards.h"
#include "game/armory/iap_manager.h"
#include "game/armory/screens/armory_purchase_component.h"
#include "game/armory/screens/armory_upgrade_component.h"
#include "game/armory/screens/shop_item_components.h"

void ArmoryShopComponent::read(engine::FieldReader& reader) {
    reader.field("weaponShopScrollView", weaponShopScrollView);
    reader.field("grenadeShopScrollView", grenadeShopScrollView);
    reader.field("headShopScrollView", headShopScrollView);
    reader.field("bodyShopScrollView", bodyShopScrollView);
    reader.field("armsShopScrollView", armsShopScrollView);
    reader.field("feetShopScrollView", feetShopScrollView);
    reader.field("goldScrollView", goldScrollView);
    reader.field("armoryUpgradeComponent", armoryUpgradeComponent);
    reader.field("armoryPurchaseComponent", armoryPurchaseComponent);
    reader.field("weaponArmoryButton", weaponArmoryButton);
    reader.field("grenadeArmoryButton", grenadeArmoryButton);
    reader.field("headArmoryButton", headArmoryButton);
    reader.field("bodyArmoryButton", bodyArmoryButton);
    reader.field("armsArmoryButton", armsArmoryButton);
    reader.field("feetArmoryButton", feetArmoryButton);
    reader.field("goldArmoryButton", goldArmoryButton);
}

// The tab paths must already hold their final values here, because each button is looked up by
// path once, at binding; a path changed later leaves the old binding in place.
void ArmoryShopComponent::onCreate() {
    BindButtonClick(entity(), weaponArmoryButton, [this] { OnClickArmoryWeaponButton(); });
    BindButtonClick(entity(), grenadeArmoryButton, [this] { OnClickArmoryGrenadeButton(); });
    BindButtonClick(entity(), headArmoryButton, [this] { OnClickArmoryHeadButton(); });
    BindButtonClick(entity(), bodyArmoryButton, [this] { OnClickArmoryBodyButton(); });
    BindButtonClick(entity(), armsArmoryButton, [this] { OnClickArmoryArmsButton(); });
    BindButtonClick(entity(), feetArmoryButton, [this] { OnClickArmoryFeetButton(); });
    BindButtonClick(entity(), goldArmoryButton, [this] { OnClickArmoryGoldButton(); });
}

void ArmoryShopComponent::onStart() {
    ShowWidget(entity(), armoryUpgradeComponent, false);
    // Goes around OnClickArmoryWeaponButton, so that opening the shop plays no click sound.
    ShowArmoryWeapon();
}

const std::string& ArmoryShopComponent::ScrollViewPath(int index) const {
    // The order must match the index constants: WeaponIndex 0 to FeetIndex 5, then GoldIndex 6.
    // The array holds pointers to the members, so the returned reference stays valid after the
    // array is gone. There is no range check here; SetScrollView makes it before it asks for a
    // path.
    const std::array<const std::string*, TabCount> paths{&weaponShopScrollView, &grenadeShopScrollView,
                                                         &headShopScrollView,   &bodyShopScrollView,
                                                         &armsShopScrollView,   &feetShopScrollView,
                                                         &goldScrollView};
    return *paths[static_cast<std::size_t>(index)];
}

const std::string& ArmoryShopComponent::TabButtonPath(int index) const {
    // Keeps the same order as ScrollViewPath, so that one index names a list and its own button;
    // index 2 gives headShopScrollView there and headArmoryButton here.
    const std::array<const std::string*, TabCount> paths{&weaponArmoryButton, &grenadeArmoryButton, &headArmoryButton,
                                                         &bodyArmoryButton,   &armsArmoryButton,    &feetArmoryButton,
                                                         &goldArmoryButton};
    return *paths[static_cast<std::size_t>(index)];
}

// Makes one tab the current one by resetting all seven and then picking out the chosen one.
// SetScrollView(2) hides every list, makes every tab button pressable, then shows the head list
// and blocks the head button, so the open tab can't be pressed again. An index outside 0 to 6
// changes nothing.
void ArmoryShopComponent::SetScrollView(int index) {
    if (index < 0 || index >= TabCount) return;
    for (int i = 0; i < TabCount; ++i) {
        ShowWidget(entity(), ScrollViewPath(i), false);
        if (auto* button = FindWidget<engine::UIButton>(entity(), TabButtonPath(i))) button->interactable = true;
    }
    // Gold leaves the reference at the last item list, so the loop below switches off that list's
    // cards and doesn't touch the gold cards, which nothing in this class would switch on again.
    if (index != GoldIndex) _currentScrollRect = FindWidget<engine::UIScrollView>(entity(), ScrollViewPath(index));
    ShowWidget(entity(), ScrollViewPath(index), true);
    if (auto* button = FindWidget<engine::UIButton>(entity(), TabButtonPath(index))) button->interactable = false;
    engine::UIScrollView* current = _currentScrollRect.get();
    // Cards start switched off, so that those left from an earlier filling don't stay visible when
    // the list has fewer items to show. The view or its content may be absent, and then there is
    // nothing to do.
    if (engine::Entity* content = current ? current->content() : nullptr) {
        for (const auto& card : content->children()) card->setActive(false);
    }
}

void ArmoryShopComponent::AdjustContentSize(int armoryCount) {
    // With a base of 150 and 40 per started row of three, 7 cards take three rows and give 270,
    // while an empty list keeps 150.
    SizeListContent(_currentScrollRect.get(), ContentBaseHeight, ContentRowHeight, CardsPerRow, armoryCount);
}

// Kind selects the slot's stored items and Card the component that draws one of them. The template
// is private and defined in this source file, so its uses have to stay here as well.
template <class Kind, class Card>
void ArmoryShopComponent::ShowList(int index) {
    SetScrollView(index);
    const auto shown = ShowSlotList<Kind, Card>(entity(), _currentScrollRect.get(),
                                                [](Card& card, Kind kind) { card.SetArmoryShopItem(kind); });
    // An empty result means no list was shown, and then the content keeps its earlier size and
    // scroll position.
    if (shown) AdjustContentSize(*shown);
}

void ArmoryShopComponent::ShowArmoryWeapon() { ShowList<EnumWeapon, WeaponShopItemComponent>(WeaponIndex); }

void ArmoryShopComponent::OnClickArmoryWeaponButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowArmoryWeapon();
}

void ArmoryShopComponent::OnClickArmoryGrenadeButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumGrenade, GrenadeShopItemComponent>(GrenadeIndex);
}

void ArmoryShopComponent::OnClickArmoryHeadButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumHead, HeadShopItemComponent>(HeadIndex);
}

void ArmoryShopComponent::OnClickArmoryBodyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumBody, BodyShopItemComponent>(BodyIndex);
}

void ArmoryShopComponent::OnClickArmoryArmsButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumArms, ArmsShopItemComponent>(ArmsIndex);
}

void ArmoryShopComponent::OnClickArmoryFeetButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumFeet, FeetShopItemComponent>(FeetIndex);
}

void ArmoryShopComponent::OnClickArmoryGoldButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // Gold packs aren't items of an armory slot, so ShowList isn't used and the content keeps the
    // size given in the scene.
    SetScrollView(GoldIndex);
    // Runs on each press of the gold tab, so it can be called several times while the shop exists.
    IAPManager::Init();
}

ArmoryUpgradeComponent* ArmoryShopComponent::UpgradePanel() {
    // Looked up anew at each call and null when the path leads to no such panel; OpenPanel accepts
    // that.
    return FindWidget<ArmoryUpgradeComponent>(entity(), armoryUpgradeComponent);
}

ArmoryPurchaseComponent* ArmoryShopComponent::PurchasePanel() {
    return FindWidget<ArmoryPurchaseComponent>(entity(), armoryPurchaseComponent);
}

namespace {
// Serves both panels, which must therefore share the method name SetArmoryUpgradeComponent. Flag
// is the int level for the upgrade panel and the bool isSold for the purchase panel; a grenade at
// level 2 costing 300 ends in SetArmoryUpgradeComponent(kind, 2, 300).
template <class Panel, class Kind, class Flag>
void OpenPanel(Panel* panel, Kind kind, Flag flag, int cost) {
    if (!panel) return;
    panel->SetArmoryUpgradeComponent(kind, flag, cost);
    // Activated last, so the panel never appears with the item it showed before.
    panel->entity().setActive(true);
}
}  // namespace

void ArmoryShopComponent::ShowArmoryUpgrade(EnumWeapon enumWeapon, int level, int cost) {
    OpenPanel(UpgradePanel(), enumWeapon, level, cost);
}
void ArmoryShopComponent::ShowArmoryUpgrade(EnumGrenade enumGrenade, int level, int cost) {
    OpenPanel(UpgradePanel(), enumGrenade, level, cost);
}
void ArmoryShopComponent::ShowArmoryPurchase(EnumHead enumHead, bool isSold, int cost) {
    OpenPanel(PurchasePanel(), enumHead, isSold, cost);
}
void ArmoryShopComponent::ShowArmoryPurchase(EnumBody enumBody, bool isSold, int cost) {
    OpenPanel(PurchasePanel(), enumBody, isSold, cost);
}
void ArmoryShopComponent::ShowArmoryPurchase(EnumArms enumArms, bool isSold, int cost) {
    OpenPanel(PurchasePanel(), enumArms, isSold, cost);
}
void ArmoryShopComponent::ShowArmoryPurchase(EnumFeet enumFeet, bool isSold, int cost) {
    OpenPanel(PurchasePanel(), enumFeet, isSold, cost);
}
