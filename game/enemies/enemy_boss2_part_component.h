#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/scene/field_reader.h"

namespace engine {
class Entity;
}

// What the second boss's armour, head and body segments share: their own health, hits from the
// player's projectiles and blasts (a "Killer" takes all the health at once), the blood splat on
// every hit, and a death check that each part fills in and that acts once per part.
//
// Scene data: `enemyHp`. Parts name the other parts they work with by path from the boss's
// root entity, whose children they are.
class EnemyBoss2PartComponent : public engine::Component {
public:
    float enemyHp = 1.0f;

    // One hit: the blood splat, the damage, then the death check.
    void Damage(float damage);
    virtual void CheckEnemyHp() = 0;

    bool IsDead() const { return _isDead; }

    void read(engine::FieldReader& reader) override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

protected:
    // True the first time only: a part hit twice in one step dies once.
    bool Die();
    // Another part of the boss, by path from the boss's root; logged when missing.
    engine::Entity* BossPart(const std::string& path, const char* field) const;

private:
    void OnHit(engine::Entity* other);

    bool _isDead = false;
};
