/*
 * Decides which items a stage box may hold and carries out the hand-over. Candidates are read
 * afresh from the player's stored lists at each call, so they follow the current save. SetArmory
 * mounts the item, reads the ammunition it came with, records the pick-up and then, if an advert
 * is available, passes twice that amount to the registered offer component. That component and the
 * pick-up record are shared by the whole stage until the reset clears both.
 */
#include "game/armory/boxes/armory_box_manager.h"

#include "engine/platform/log.h"
#include "game/armory/armory_slot.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/weapon_manager.h"
#include "game/online/ads_manager.h"
#include "game/persistence/player_data_manager.h"

engine::Ref<IArmoryBoxAdComponent> ArmoryBoxManager::_amoryBoxAdComponent;

namespace {
std::vector<ArmoryPickup>& Pickups() {
    static std::vector<ArmoryPickup> pickups;
    return pickups;
}

// The stored list as it is: a box neither completes nor rewrites it.
template <class Kind>
std::vector<Kind> UnlockedKinds(bool withDefault) {
    auto list = ArmorySlot<Kind>::List::FromJson(PlayerDataManager::GetValue(ArmorySlot<Kind>::key));
    std::vector<Kind> kinds;
    for (Kind kind : DistinctKinds<Kind>(list)) {
        if (!withDefault && kind == ArmorySlot<Kind>::defaultKind) continue;
        // The kind came from this list, so the lookup finds an entry. The first entry decides: a
        // kind stored first as locked and again as unlocked is left out.
        if (FindEntry(list, kind)->IsUnlocked) kinds.push_back(kind);
    }
    return kinds;
}

template <class Kind>
void OfferDoubleAmmo(engine::Ref<IArmoryBoxAdComponent>& offer, Kind kind, int ammo, const std::string& id) {
    if (!AdsManager::IsRewardedVideoAdsAvailable()) return;
    // Unlimited rounds (-1) and an empty stock have nothing to double.
    if (ammo <= 0) return;
    // 30 rounds are offered as 60. The doubling happens here, so the component receives the final
    // amount.
    if (IArmoryBoxAdComponent* component = offer.get()) component->ShowDoubleAmmoAd(kind, 2 * ammo, id);
}
}  // namespace

void ArmoryBoxManager::SetRewardAdBoxComponent(engine::Ref<IArmoryBoxAdComponent> component) {
    _amoryBoxAdComponent = component;
}

void ArmoryBoxManager::SetArmory(EnumWeapon enumWeapon, const std::string& id) {
    WeaponManager::SetWeapon(enumWeapon, id);
    engine::Log::info("Setting weapon");
    // Read after SetWeapon, because the count belongs to the weapon now mounted; read earlier it
    // would describe the previous one.
    const int ammo = WeaponManager::GetWeaponAmmoCount();
    Pickups().push_back({true, ToString(enumWeapon), ammo});
    OfferDoubleAmmo(_amoryBoxAdComponent, enumWeapon, ammo, id);
}

void ArmoryBoxManager::SetArmory(EnumGrenade enumGrenade, const std::string& id) {
    GrenadeManager::SetGrenade(enumGrenade, id);
    engine::Log::info("Setting grenade");
    const int ammo = GrenadeManager::GetGrenadeCount();
    Pickups().push_back({false, ToString(enumGrenade), ammo});
    OfferDoubleAmmo(_amoryBoxAdComponent, enumGrenade, ammo, id);
}

// The flag keeps or drops the default kind: a save with only the default weapon unlocked yields no
// weapon candidates, while the default grenade, if unlocked, counts.
std::vector<EnumWeapon> ArmoryBoxManager::WeaponCandidates() { return UnlockedKinds<EnumWeapon>(false); }

std::vector<EnumGrenade> ArmoryBoxManager::GrenadeCandidates() { return UnlockedKinds<EnumGrenade>(true); }

// The caller gets the live record, which grows with later pick-ups and is emptied by the reset;
// copy it to keep it.
const std::vector<ArmoryPickup>& ArmoryBoxManager::GetPickups() { return Pickups(); }

void ArmoryBoxManager::ResetForTests() {
    _amoryBoxAdComponent.reset();
    Pickups().clear();
}
