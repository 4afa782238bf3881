#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/enemies/enemy_boss2_part_component.h"

namespace engine {
class Collider2D;
}

// The head of the second boss. Its hit collider starts disabled, so nothing reaches it while
// the armour stands; the armour's fall enables it. Its death destroys the body segments still
// standing, counts the boss as one kill and wins the stage.
//
// Scene data: `enemyBoss2BodyComponents` (paths from the boss's root), `collider2D` (the path
// of the entity with its hit collider below the head, "" for the head's own).
class EnemyBoss2HeadComponent : public EnemyBoss2PartComponent {
public:
    std::vector<std::string> enemyBoss2BodyComponents;
    std::string collider2D;

    void EnableCollider();
    void CheckEnemyHp() override;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    engine::Collider2D* HitCollider() const { return _collider.get(); }

private:
    engine::Ref<engine::Collider2D> _collider;
};
