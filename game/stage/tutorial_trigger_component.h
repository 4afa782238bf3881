#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/stage/enum_tutorial.h"

namespace engine {
class Entity;
}

// A zone of the tutorial stage: while the player (the entity tagged "Player") is in its
// trigger, or touches its collider, the zone's hint is shown; leaving hides it. A player who
// is hidden inside the zone (dying, respawning) has left it.
// Scene field: "enumTutorial" ("Run", "Jump", "Ladder", "Shoot" or "WorldSelect").
class TutorialTriggerComponent : public engine::Component {
public:
    EnumTutorial enumTutorial = EnumTutorial::Run;

    void read(engine::FieldReader& reader) override;
    void onUpdate() override;

    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onTriggerExit(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;
    void onCollisionExit(const engine::Contact2D& contact) override;

    bool HasPlayer() const { return _isPlayerInside; }

private:
    void Enter(engine::Entity* other);
    void Leave(engine::Entity* other);
    void LeaveZone();

    engine::Ref<engine::Entity> _player;
    bool _isPlayerInside = false;
};
