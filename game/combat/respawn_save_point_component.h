#pragma once
#include <string>

#include "engine/core/component.h"

// A checkpoint: the first time the player touches it, it plays its activation, sounds, and
// makes its respawn position the current one. Each checkpoint fires once per stage.
class RespawnSavePointComponent : public engine::Component {
public:
    // Which respawn position of the stage this checkpoint activates.
    int respawnIndex = 1;
    // Entity path from this entity to the animator ("" is this entity).
    std::string animator;

    void read(engine::FieldReader& reader) override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    void OnPlayerTouch(engine::Entity* other);

    bool _reportedMissingPoint = false;
};
