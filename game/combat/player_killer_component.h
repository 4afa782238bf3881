#pragma once
#include <functional>

#include "engine/core/component.h"

// Makes anything harmful to the player: every contact with a "Player"-tagged entity (enter
// and each physics step of staying, as trigger or collision) is one hit. The immortality
// after a hit limits continuous contact to one point per 2 seconds.
class PlayerKillerComponent : public engine::Component {
public:
    // Runs after each hit (the bomber's self-destruct, for example).
    std::function<void()> _onPlayerEnter;
    void SetOnPlayerEnter(std::function<void()> onPlayerEnter);

    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onTriggerStay(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;
    void onCollisionStay(const engine::Contact2D& contact) override;

private:
    void OnPlayerContact(engine::Entity* other);
};
