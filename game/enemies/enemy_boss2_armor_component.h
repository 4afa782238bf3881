#pragma once
#include <string>

#include "game/enemies/enemy_boss2_part_component.h"

// The armour plate that shields the second boss's head. While it stands the head cannot be
// hit; whenever it is disabled (shot off, or gone with the boss) it enables the head's hit
// collider and stops its own routines.
//
// Scene data: `enemyBoss2HeadComponent`, the head's path from the boss's root.
class EnemyBoss2ArmorComponent : public EnemyBoss2PartComponent {
public:
    std::string enemyBoss2HeadComponent = "Head";

    void CheckEnemyHp() override;

    void read(engine::FieldReader& reader) override;
    void onDisable() override;
};
