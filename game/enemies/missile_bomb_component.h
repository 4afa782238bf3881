#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Collider2D;
class Entity;
}  // namespace engine

// A bomb that takes `life` hits from anyone's projectiles: burning on its last one, then
// exploding. The blast area is on for a moment; what it hurts depends on what the designers
// put on it (a killer collider for the player, the player-bullet tag and a damager for enemies).
//
// Scene data names "areaDamage" (the entity with the blast collider) and "fire" by path
// below the bomb.
class MissileBombComponent : public engine::Component {
public:
    static constexpr float ExplosionShake = 0.3f;
    static constexpr float BlastSeconds = 0.05f;

    engine::Ref<engine::Collider2D> areaDamage;
    engine::Ref<engine::Entity> fire;
    int life = 3;

    // One hit: burning at 1 left, exploding at 0 or less (once).
    void CheckLife();
    bool IsExploded() const { return _isExploded; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    engine::Routine Damage();
    void ResolveParts();
    void OnHit(engine::Entity* other);

    std::string areaDamagePath_;
    std::string firePath_;
    bool _isExploded = false;
};
