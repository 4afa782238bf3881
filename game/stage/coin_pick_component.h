#pragma once
#include "engine/core/component.h"

namespace engine {
class Entity;
}

// A coin placed in the stage: the player touching it picks it up once, for one gold at the
// end of a won stage, and the coin is removed.
class CoinPickComponent : public engine::Component {
public:
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

    // Picks the coin up; a coin already picked up (its removal waits for the end of the
    // frame) counts nothing.
    void AddCoin();
    bool IsPicked() const { return _isPicked; }

private:
    void OnTouch(const engine::Entity* other);

    bool _isPicked = false;
};
