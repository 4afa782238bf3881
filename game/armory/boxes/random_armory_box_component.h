#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Collider2D;
class Entity;
}  // namespace engine

// A crate in a stage: the first of the player's shots to reach it breaks it open (a sound, the
// "Destroy" animation, its collider off) and drops an armory box at its place: a weapon box
// when `isWeapon`, else a grenade box. Shots that land in the same physics step, before the
// collider is off, break it only once. With nothing unlocked that such a box could hold, the
// crate breaks and drops nothing.
//
// `armoryBoxes` names the two box templates: index 0 the grenade box, index 1 the weapon box.
class RandomArmoryBoxComponent : public engine::Component {
public:
    bool isWeapon = true;
    std::vector<std::string> armoryBoxes{"Pickups/GrenadeArmoryBox", "Pickups/WeaponArmoryBox"};

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

    void ShowArmory();
    bool IsBroken() const { return _isBroken; }

private:
    void OnHit(const engine::Entity* other);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider2D> collider2D;
    bool _isBroken = false;
};
