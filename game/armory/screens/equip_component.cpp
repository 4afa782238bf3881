/*
 * Draws the equipment screen from the stored armory lists. A tab click, or ShowWeapons on enable,
 * goes through ShowList, which picks the slot's scroll view with SetScrollRect, fills it with
 * cards through ShowSlotList and then sizes its content to the cards shown. The equipped pictures
 * take a separate path: UpdateEquip reads each slot's list again and draws the entry marked as
 * equipped. The list steps share _currentScrollRect, so the view must be chosen before its cards
 * are drawn or its content is sized.
 */
#include "game/armory/screens/equip_component.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/armory_slot.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/armory/screens/list_cards.h"
#include "game/armory/screens/equip_item_components.h"

void EquipComponent::read(engine::FieldReader& reader) {
    reader.field("weaponImage", weaponImage);
    reader.field("grenadeImage", grenadeImage);
    reader.field("headImage", headImage);
    reader.field("bodyImage", bodyImage);
    reader.field("armImage", armImage);
    reader.field("feetImage", feetImage);
    reader.field("weaponScrollView", weaponScrollView);
    reader.field("grenadeScrollView", grenadeScrollView);
    reader.field("headScrollView", headScrollView);
    reader.field("bodyScrollView", bodyScrollView);
    reader.field("armsScrollView", armsScrollView);
    reader.field("feetScrollView", feetScrollView);
    reader.field("weaponButton", weaponButton);
    reader.field("grenadeButton", grenadeButton);
    reader.field("headButton", headButton);
    reader.field("bodyButton", bodyButton);
    reader.field("armsButton", armsButton);
    reader.field("feetButton", feetButton);
}

// Each handler is bound at creation rather than in onEnable, which runs at every showing and would
// bind it again.
void EquipComponent::onCreate() {
    BindButtonClick(entity(), weaponButton, [this] { OnClickWeaponButton(); });
    BindButtonClick(entity(), grenadeButton, [this] { OnClickGrenadeButton(); });
    BindButtonClick(entity(), headButton, [this] { OnClickHeadButton(); });
    BindButtonClick(entity(), bodyButton, [this] { OnClickBodyButton(); });
    BindButtonClick(entity(), armsButton, [this] { OnClickArmButton(); });
    BindButtonClick(entity(), feetButton, [this] { OnClickFeetButton(); });
}

void EquipComponent::onEnable() {
    // Registering lets EquipManager::UpdateEquipItems redraw the pictures after a card equips
    // something. The UpdateEquip below catches up on changes made while the screen was hidden and
    // unregistered.
    EquipManager::AddEquipComponent(engine::Ref<IEquipComponent>(this));
    ShowWeapons();
    UpdateEquip();
}

void EquipComponent::onDisable() { EquipManager::RemoveEquipComponent(engine::Ref<IEquipComponent>(this)); }

template <class Kind>
void EquipComponent::ShowEquipped(const std::string& picture) {
    auto list = ArmorySlot<Kind>::Read();
    Kind kind = ArmorySlot<Kind>::defaultKind;
    if (const auto* equipped = ArmoryDatabaseManager::FindEquipped(list)) {
        kind = ArmorySlot<Kind>::KindOf(*equipped);
    } else {
        engine::Log::warning(std::string("The ") + ArmorySlot<Kind>::name + " list has no equipped entry; showing " +
                             ToString(kind));
    }
    ShowSprite(FindWidget<engine::UIImage>(entity(), picture), ArmorySlot<Kind>::EquippedSprite(kind));
}

void EquipComponent::UpdateEquip() {
    ShowEquipped<EnumWeapon>(weaponImage);
    ShowEquipped<EnumGrenade>(grenadeImage);
    ShowEquipped<EnumHead>(headImage);
    ShowEquipped<EnumBody>(bodyImage);
    ShowEquipped<EnumArms>(armImage);
    ShowEquipped<EnumFeet>(feetImage);
}

const std::string& EquipComponent::ScrollViewPath(int index) const {
    // The order must match the slot index constants such as WeaponIndex and FeetIndex. The array
    // is local but points at members, so the returned reference outlives it. The index is not
    // checked here: SetScrollRect passes only 0 to TabCount - 1.
    const std::array<const std::string*, TabCount> paths{&weaponScrollView, &grenadeScrollView, &headScrollView,
                                                         &bodyScrollView,   &armsScrollView,    &feetScrollView};
    return *paths[static_cast<std::size_t>(index)];
}

void EquipComponent::SetScrollRect(int index) {
    // Hiding every list first leaves at most the chosen one visible. An index out of range, such
    // as -1, therefore hides them all and keeps the earlier _currentScrollRect.
    for (int i = 0; i < TabCount; ++i) ShowWidget(entity(), ScrollViewPath(i), false);
    if (index < 0 || index >= TabCount) return;
    _currentScrollRect = FindWidget<engine::UIScrollView>(entity(), ScrollViewPath(index));
    ShowWidget(entity(), ScrollViewPath(index), true);
}

void EquipComponent::AdjustContentSize(int armoryCount) {
    SizeListContent(_currentScrollRect.get(), ContentBaseHeight, ContentRowHeight, CardsPerRow, armoryCount);
}

template <class Kind, class Card>
void EquipComponent::ShowList(int index) {
    SetScrollRect(index);
    // The count is of cards shown, not stored entries: seven entries covering five kinds, with
    // five cards available, give 5.
    const auto shown = ShowSlotList<Kind, Card>(entity(), _currentScrollRect.get(),
                                                [](Card& card, Kind kind) { card.SetEquipItem(kind); });
    // An empty list gives 0, which is still a value and resizes the content; only a view without
    // content gives nothing and skips this.
    if (shown) AdjustContentSize(*shown);
}

void EquipComponent::ShowWeapons() { ShowList<EnumWeapon, WeaponEquipItemComponent>(WeaponIndex); }

// The click sound is played here and not in ShowWeapons, because onEnable also calls ShowWeapons
// and opens the tab without a click.
void EquipComponent::OnClickWeaponButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowWeapons();
}

void EquipComponent::OnClickGrenadeButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumGrenade, GrenadeEquipItemComponent>(GrenadeIndex);
}

void EquipComponent::OnClickHeadButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumHead, HeadEquipItemComponent>(HeadIndex);
}

void EquipComponent::OnClickBodyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumBody, BodyEquipItemComponent>(BodyIndex);
}

void EquipComponent::OnClickArmButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumArms, ArmsEquipItemComponent>(ArmsIndex);
}

void EquipComponent::OnClickFeetButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowList<EnumFeet, FeetEquipItemComponent>(FeetIndex);
}
