#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/scene/field_reader.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine

// A spawner of the third boss: it opens and closes on a fixed rhythm ("Open" after
// `openCloseDelay`, "Close" after as long again) and each time, as it closes, releases an
// ordinary enemy from its pool with full health, attacking at once. It does not move or attack
// by itself. Each spawner down counts one kill; the stage is won when the last spawner of the
// stage is down. Enemies it released stay and fight on.
//
// Scene data: `enemyHp`, `openCloseDelay`, `enemyPool` (the entity whose children are the
// enemies it releases, each a BaseEnemy kind starting inactive; named by path from the
// spawner's parent, so that the pool stands beside the spawner and outlives it).
class EnemyBoss3Component : public engine::Component {
public:
    float enemyHp = 1.0f;
    float openCloseDelay = 2.0f;
    std::string enemyPool = "Pool";

    // At 0 health or less, once: the sound, one kill, the stage won when it was the last
    // spawner, the spawner gone.
    virtual void CheckEnemyHp();
    void Damage(float damage);
    // Releases the first inactive enemy of the pool, if any.
    void ThrowEnemy();

    bool IsDead() const { return _isDead; }

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    engine::Routine AttackCoroutine();
    void OnHit(engine::Entity* other);
    engine::Entity* Pool() const;

    engine::Ref<engine::Animator> _animator;
    bool _isDead = false;
};
