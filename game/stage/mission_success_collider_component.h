#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Entity;
}

// The stage's goal: the player reaching it wins the stage (once), with the goal's activation
// animation and the save sound.
class MissionSuccessColliderComponent : public engine::Component {
public:
    // Entity path from this entity to the animator ("" is this entity).
    std::string animator;

    void read(engine::FieldReader& reader) override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    void OnPlayerTouch(engine::Entity* other);
};
