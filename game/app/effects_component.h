#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/enum_effects.h"

namespace engine {
class Entity;
}

// What EffectsManager calls on the scene's effects pools.
class IEffectsComponent {
public:
    virtual ~IEffectsComponent() = default;
    virtual void ShowEffect(EnumEffects effect, engine::Entity* target) = 0;
};

// The scene's pools of ready-made effect objects, one holder entity per kind; the holder's
// children are the pool. Showing an effect activates the first inactive child at the target;
// each effect object deactivates itself when it has finished playing.
// Scene fields name the holders by path below this entity (or from the scene root):
// "explosionHolder", "bulletFadeHolder", "bloodSplatHolder", "pickUpItemHolder".
class EffectsComponent : public engine::Component, public IEffectsComponent {
public:
    std::string explosionHolder = "Explosions";
    std::string bulletFadeHolder = "BulletFades";
    std::string bloodSplatHolder = "BloodSplats";
    std::string pickUpItemHolder = "PickUpItems";

    void read(engine::FieldReader& reader) override;
    void onStart() override;

    // An explosion also plays SfxExplosion at the target, even when its pool is exhausted.
    void ShowEffect(EnumEffects effect, engine::Entity* target) override;

    engine::Entity* Holder(EnumEffects effect) const;

private:
    engine::Entity* resolve(const std::string& path) const;
    const std::string& holderPath(EnumEffects effect) const;

    // Looked up once; an entry is found again if its entity was replaced.
    mutable engine::Ref<engine::Entity> _holders[4];
};
