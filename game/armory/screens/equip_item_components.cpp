/*
 * Draws equipment cards from their stored entries and equips their items. SetEquipItem reads the
 * slot's list anew, caches the kind and state, and draws the card; UpdateEquip repeats that for
 * the remembered kind. UpdateEquipItem goes through EquipFromCard, which checks the stored entry
 * rather than the card's cached state, lets Equip store the change, and then has EquipManager
 * redraw what is registered.
 */
#include "game/armory/screens/equip_item_components.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/widget_lookup.h"
#include "game/armory/armory_slot.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/armory/screens/list_cards.h"
#include "game/persistence/player_data_manager.h"

namespace {
// Leaves the slot with exactly one equipped entry, the first of `kind`, and stores the list.
template <class Kind>
bool Equip(typename ArmorySlot<Kind>::List& list, Kind kind, bool allowed, const engine::Entity& card) {
    auto* entry = FindEntry(list, kind);
    if (!entry || !allowed) {
        engine::Log::info(card.path() + ": " + ToString(kind) + " may not be equipped (" +
                          (entry ? "locked or not bought" : "not in the list") + ")");
        return false;
    }
    // Clearing every entry, duplicates of the kind included, before setting one keeps a single
    // equipped mark. A refusal has returned by now, so it neither alters nor stores the list.
    for (auto& other : ArmorySlot<Kind>::Entries(list)) other.IsEquipped = false;
    entry->IsEquipped = true;
    PlayerDataManager::SetValue(ArmorySlot<Kind>::key, list.ToJson());
    return true;
}

// Equips the card's item if its stored entry passes `allowed(entry)`, and redraws the card
// (and, after a change, every equipment card and picture).
template <class Card, class Kind, class Allowed>
bool EquipFromCard(Card& card, Kind kind, Allowed allowed) {
    auto list = ArmorySlot<Kind>::Read();
    const auto* entry = FindEntry(list, kind);
    // The predicate runs only when an entry was found; a missing one counts as not allowed, and
    // Equip logs it.
    const bool equipped = Equip(list, kind, entry && allowed(*entry), card.entity());
    // Redrawn after Equip has stored the list, because SetEquipItem reads it again; on a refusal
    // this brings the card back in line with the stored state.
    card.SetEquipItem(kind);
    if (equipped) EquipManager::UpdateEquipItems();
    return equipped;
}
}  // namespace

template <class Kind>
void LevelledEquipItemComponent<Kind>::read(engine::FieldReader& reader) {
    BaseEquipItemComponent::read(reader);
    ReadStars(reader);
}

template <class Kind>
void LevelledEquipItemComponent<Kind>::SetEquipItem(Kind kind) {
    auto list = ArmorySlot<Kind>::Read();
    const auto* entry = FindCardEntry(entity(), list, kind);
    _kind = kind;
    _hasKind = true;
    _isUnlocked = entry && entry->IsUnlocked;
    // A kind missing from the list is drawn as locked, at level 0 and not equipped.
    _level = entry ? entry->Level : 0;
    DrawText(entry && entry->IsEquipped);
    DrawPicture(ArmorySlot<Kind>::BoxSprite(kind));
    SetArmoryShopItem(_level, _isUnlocked);
}

template <class Kind>
void LevelledEquipItemComponent<Kind>::UpdateEquip() {
    if (_hasKind) SetEquipItem(_kind);
}

template <class Kind>
void LevelledEquipItemComponent<Kind>::SetArmoryShopItem(int level, bool isUnlocked) {
    ClearStars();
    DrawButton(!isUnlocked, isUnlocked);
    DrawLevelStars(entity(), level);
}

template <class Kind>
void LevelledEquipItemComponent<Kind>::ClearStars() {
    DrawLevelStars(entity(), 0);
}

template <class Kind>
bool LevelledEquipItemComponent<Kind>::UpdateEquipItem() {
    return _hasKind && EquipFromCard(*this, _kind, [](const auto& entry) { return entry.IsUnlocked; });
}

template <class Kind>
void GearEquipItemComponent<Kind>::SetEquipItem(Kind kind) {
    auto list = ArmorySlot<Kind>::Read();
    const auto* entry = FindCardEntry(entity(), list, kind);
    _kind = kind;
    _hasKind = true;
    _isUnlocked = entry && entry->IsUnlocked;
    _isSold = entry && entry->IsSold;
    DrawText(entry && entry->IsEquipped);
    DrawPicture(ArmorySlot<Kind>::BoxSprite(kind));
    SetArmoryShopItem(_isUnlocked, _isSold);
}

template <class Kind>
void GearEquipItemComponent<Kind>::UpdateEquip() {
    if (_hasKind) SetEquipItem(_kind);
}

template <class Kind>
void GearEquipItemComponent<Kind>::SetArmoryShopItem(bool isUnlocked, bool isSold) {
    // Three states come out: locked gives (true, false), unlocked but not bought (false, false),
    // and unlocked and bought (false, true).
    DrawButton(!isUnlocked, isUnlocked && isSold);
}

template <class Kind>
bool GearEquipItemComponent<Kind>::UpdateEquipItem() {
    return _hasKind &&
           EquipFromCard(*this, _kind, [](const auto& entry) { return entry.IsUnlocked && entry.IsSold; });
}

// The template bodies are defined only in this file, so each kind in use must be instantiated
// here; a new alias in the header without its line here would fail to link.
template class LevelledEquipItemComponent<EnumWeapon>;
template class LevelledEquipItemComponent<EnumGrenade>;
template class GearEquipItemComponent<EnumHead>;
template class GearEquipItemComponent<EnumBody>;
template class GearEquipItemComponent<EnumArms>;
template class GearEquipItemComponent<EnumFeet>;
