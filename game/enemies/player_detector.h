#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Entity;
}

// An enemy's detection zone: tells its enemy, by player id, when a player enters or leaves.
// Only entities tagged "Player" that carry a player input component (which gives the id)
// are reported; an unset handler reports nothing.
class PlayerDetector : public engine::Component {
public:
    using Handler = std::function<void(const std::string& playerId)>;

    void SetOnPlayerDetect(Handler onPlayerDetect);
    void SetOnPlayerExitDetect(Handler onPlayerExitDetect);

    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onTriggerExit(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;
    void onCollisionExit(const engine::Contact2D& contact) override;

private:
    void Report(engine::Entity* other, const Handler& handler) const;

    Handler _onPlayerDetect;
    Handler _onPlayerExitDetect;
};
