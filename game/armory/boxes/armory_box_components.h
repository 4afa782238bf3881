#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/armory/armory_slot.h"

namespace engine {
class Entity;
}  // namespace engine

// The box a broken crate drops. When it is made it draws its item at random among what the
// player has unlocked (ArmoryBoxManager's candidates) and shows it with the item's animation
// (`animator` names the entity path of the picture's animator); the player touching it
// picks it up once and is handed the item for the rest of the stage.
template <class Kind>
class ArmoryBoxComponent : public engine::Component {
public:
    using Entry = typename ArmorySlot<Kind>::Entry;

    std::string animator = "Item";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

    // The pick-up by the player with that id; a box already picked up hands nothing over.
    void CheckArmory(const std::string& id);

    bool IsPicked() const { return _isPicked; }
    bool HasItem() const { return _hasItem; }
    const Entry& Selected() const { return _selected; }

private:
    void OnTouch(const engine::Entity* other);

    Entry _selected{};
    bool _hasItem = false;
    bool _isPicked = false;
};

using WeaponArmoryBoxComponent = ArmoryBoxComponent<EnumWeapon>;
using GrenadeAmoryBoxComponent = ArmoryBoxComponent<EnumGrenade>;
