#pragma once
#include "game/enemies/enemy_boss2_part_component.h"

// A body segment of the second boss: shot off on its own when its health is gone, and
// destroyed with the head when the head dies. Its turrets, when they are its children, go with
// it.
class EnemyBoss2BodyComponent : public EnemyBoss2PartComponent {
public:
    // The splat and the sound at the segment, then the segment is gone; once only.
    void DestroyBody();
    void CheckEnemyHp() override;
};
