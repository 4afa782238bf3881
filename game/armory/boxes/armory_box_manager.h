#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/persistence/armory_models.h"

// The stage's double-ammunition offer, as the box manager asks for it: `id` is the player
// the item was handed to.
class IArmoryBoxAdComponent {
public:
    virtual ~IArmoryBoxAdComponent() = default;
    virtual void ShowDoubleAmmoAd(EnumWeapon enumWeapon, int ammoValue, const std::string& id) = 0;
    virtual void ShowDoubleAmmoAd(EnumGrenade enumGrenade, int ammoValue, const std::string& id) = 0;
};

// An item a box handed over in this stage.
struct ArmoryPickup {
    bool isWeapon = true;
    std::string kind;  // the item's member name ("MachineGun")
    int ammo = 0;      // the ammunition it came with
};

// Armory boxes in the stages: what a box may hold, and the hand-over of its item to the player
// who picked it up, for the rest of the stage (nothing is written to the armory lists). With a
// rewarded advert available the offer to double the item's ammunition follows.
class ArmoryBoxManager {
public:
    // The offer is held weakly: a destroyed one counts as none.
    static void SetRewardAdBoxComponent(engine::Ref<IArmoryBoxAdComponent> component);

    static void SetArmory(EnumWeapon enumWeapon, const std::string& id);
    static void SetArmory(EnumGrenade enumGrenade, const std::string& id);

    // What a box may hold, read from the stored lists (each kind once, by its first entry):
    // the unlocked weapons except the default one; every unlocked grenade. Either may be empty
    // (a save with World 0, or with nothing unlocked).
    static std::vector<EnumWeapon> WeaponCandidates();
    static std::vector<EnumGrenade> GrenadeCandidates();

    // The items handed over since the stage began, in order.
    static const std::vector<ArmoryPickup>& GetPickups();

    static void ResetForTests();

private:
    static engine::Ref<IArmoryBoxAdComponent> _amoryBoxAdComponent;
};
