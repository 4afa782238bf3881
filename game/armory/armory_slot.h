/*
 * Lets one generic function or component work on any armory slot: code templated on an item enum
 * asks the matching specialization for its types, store key and functions, all picked at compile
 * time through static members. A caller first gets a list, from Read or by parsing the value
 * stored under `key`, then hands it to FindEntry or DistinctKinds, which reach its contents
 * through Entries and KindOf. The general template has no body, so an enum without a
 * specialization fails to compile where it is used. Both helpers work in list order, so every kind
 * that DistinctKinds returns can be found again by FindEntry in the same, unchanged list.
 */
#pragma once
#include <string>
#include <vector>

#include "game/app/game_resource_manager.h"
#include "game/armory/armory_database_manager.h"
#include "game/persistence/enum_player_details.h"

// What differs between the six armory slots, for the screens and boxes that work on any of
// them: the list record and its entries, the store key, the catalogue's list read, how an
// entry names its kind, the slot's default kind and its pictures.
template <class Kind>
struct ArmorySlot;

// A slot is complete only with all of these names: generic code takes them by spelling, so a
// renamed or absent member shows up as a compile error in the template that uses it.
template <>
struct ArmorySlot<EnumWeapon> {
    using List = ArmoryWeaponListModel;
    using Entry = ArmoryWeaponModel;
    // Code that parses the stored list itself asks PlayerDataManager for this key and passes the
    // value to List::FromJson, as the stage boxes do. Key and List therefore have to belong to the
    // same slot.
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryWeapon;
    // Goes into log text as a plain noun, as in "no unlocked weapon for the box to hold".
    static constexpr const char* name = "weapon";
    // The stage boxes compare against this kind to leave the default weapon out of what they may
    // hold.
    static constexpr EnumWeapon defaultKind = EnumWeapon::DefaultWeapon;
    static List Read() { return ArmoryDatabaseManager::GetArmoryWeaponList(); }
    // Returns the list's own vector, not a copy, so changes made through it change the list. The
    // parameter is a non-const reference, so a temporary such as Read() cannot be passed directly:
    // keep the list in a variable that outlives the reference.
    static std::vector<Entry>& Entries(List& list) { return list.ArmoryWeaponModels; }
    // The record's field has the same name as its enum type. `entry.EnumWeapon` is the field,
    // while the return type is the enum.
    static EnumWeapon KindOf(const Entry& entry) { return entry.EnumWeapon; }
    static SpriteRef BoxSprite(EnumWeapon kind) { return GameResourceManager::GetWeaponBoxSprite(kind); }
    static SpriteRef EquippedSprite(EnumWeapon kind) { return GameResourceManager::GetWeaponSprite(kind); }
};

template <>
struct ArmorySlot<EnumGrenade> {
    using List = ArmoryGrenadeListModel;
    using Entry = ArmoryGrenadeModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryGrenade;
    static constexpr const char* name = "grenade";
    static constexpr EnumGrenade defaultKind = EnumGrenade::DefaultGrenade;
    static List Read() { return ArmoryDatabaseManager::GetArmoryGrenadeList(); }
    static std::vector<Entry>& Entries(List& list) { return list.ArmoryGrenadeModels; }
    static EnumGrenade KindOf(const Entry& entry) { return entry.EnumGrenade; }
    static SpriteRef BoxSprite(EnumGrenade kind) { return GameResourceManager::GetGrenadeBoxSprite(kind); }
    // Grenades use one picture for both purposes; the other five slots call a different getter for
    // the equipped item than for the box.
    static SpriteRef EquippedSprite(EnumGrenade kind) { return GameResourceManager::GetGrenadeBoxSprite(kind); }
};

template <>
struct ArmorySlot<EnumHead> {
    using List = ArmoryHeadListModel;
    using Entry = ArmoryHeadModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryHead;
    static constexpr const char* name = "head";
    static constexpr EnumHead defaultKind = EnumHead::DefaultHead;
    static List Read() { return ArmoryDatabaseManager::GetArmoryHeadList(); }
    static std::vector<Entry>& Entries(List& list) { return list.ArmoryHeadModels; }
    static EnumHead KindOf(const Entry& entry) { return entry.EnumHead; }
    static SpriteRef BoxSprite(EnumHead kind) { return GameResourceManager::GetHeadBoxSprite(kind); }
    static SpriteRef EquippedSprite(EnumHead kind) { return GameResourceManager::GetHeadSprite(kind); }
};

template <>
struct ArmorySlot<EnumBody> {
    using List = ArmoryBodyListModel;
    using Entry = ArmoryBodyModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryBody;
    static constexpr const char* name = "body";
    static constexpr EnumBody defaultKind = EnumBody::DefaultBody;
    static List Read() { return ArmoryDatabaseManager::GetArmoryBodyList(); }
    static std::vector<Entry>& Entries(List& list) { return list.ArmoryBodyModels; }
    static EnumBody KindOf(const Entry& entry) { return entry.EnumBody; }
    static SpriteRef BoxSprite(EnumBody kind) { return GameResourceManager::GetBodyBoxSprite(kind); }
    static SpriteRef EquippedSprite(EnumBody kind) { return GameResourceManager::GetBodySprite(kind); }
};

template <>
struct ArmorySlot<EnumArms> {
    using List = ArmoryArmsListModel;
    using Entry = ArmoryArmsModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryArms;
    static constexpr const char* name = "arms";
    // Like the other slots' constants this is constexpr, so it can be compared in generic code
    // without an object or any set-up at run time.
    static constexpr EnumArms defaultKind = EnumArms::DefaultArms;
    static List Read() { return ArmoryDatabaseManager::GetArmoryArmsList(); }
    static std::vector<Entry>& Entries(List& list) { return list.ArmoryArmsModels; }
    static EnumArms KindOf(const Entry& entry) { return entry.EnumArms; }
    static SpriteRef BoxSprite(EnumArms kind) { return GameResourceManager::GetArmsBoxSprite(kind); }
    static SpriteRef EquippedSprite(EnumArms kind) { return GameResourceManager::GetArmsSprite(kind); }
};

template <>
struct ArmorySlot<EnumFeet> {
    using List = ArmoryFeetListModel;
    using Entry = ArmoryFeetModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryFeet;
    static constexpr const char* name = "feet";
    static constexpr EnumFeet defaultKind = EnumFeet::DefaultFeet;
    static List Read() { return ArmoryDatabaseManager::GetArmoryFeetList(); }
    static std::vector<Entry>& Entries(List& list) { return list.ArmoryFeetModels; }
    // The kind is returned by value, so the result stays valid after the entry or its list is
    // gone.
    static EnumFeet KindOf(const Entry& entry) { return entry.EnumFeet; }
    static SpriteRef BoxSprite(EnumFeet kind) { return GameResourceManager::GetFeetBoxSprite(kind); }
    static SpriteRef EquippedSprite(EnumFeet kind) { return GameResourceManager::GetFeetSprite(kind); }
};

// The first entry of `kind` in the list, or null.
template <class Kind>
typename ArmorySlot<Kind>::Entry* FindEntry(typename ArmorySlot<Kind>::List& list, Kind kind) {
    // The result points into the list's vector. It dangles once the list is destroyed or the
    // vector reallocates, so a caller that needs the entry for longer has to copy it.
    for (auto& entry : ArmorySlot<Kind>::Entries(list)) {
        // The loop variable is a reference, which makes this the address of the stored entry; with
        // a copy it would be the address of a local. Later entries of the same kind are not looked
        // at.
        if (ArmorySlot<Kind>::KindOf(entry) == kind) return &entry;
    }
    return nullptr;
}

// The kinds of the list's entries in list order, each once: a stored list may hold the same
// kind more than once, and readers take the first of them.
template <class Kind>
std::vector<Kind> DistinctKinds(typename ArmorySlot<Kind>::List& list) {
    // Entries of kinds A, B, A, C give A, B, C: the second A is found among the kinds already
    // collected and dropped. An empty list gives an empty result.
    std::vector<Kind> kinds;
    for (const auto& entry : ArmorySlot<Kind>::Entries(list)) {
        const Kind kind = ArmorySlot<Kind>::KindOf(entry);
        bool seen = false;
        // Once true, `seen` stays true for the rest of the scan. Each entry is compared with every
        // kind collected so far, which is cheap for short lists and needs no hash or ordering of
        // the enum.
        for (Kind k : kinds) seen = seen || k == kind;
        if (!seen) kinds.push_back(kind);
    }
    return kinds;
}
