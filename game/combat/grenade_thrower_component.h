#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/player/player_arms.h"

namespace engine {
class Entity;
}

// The thrower mounted in the character's grenade holder: a fixed pool of grenade entities
// kept inactive under `grenadePool`.
class GrenadeThrowerComponent : public engine::Component, public IPlayerGrenadeThrower {
public:
    // Entity path from the thrower to the container of its grenades.
    std::string grenadePool = "GrenadePool";

    // Throws one grenade when the stock has one (the character plays its throw animation
    // either way).
    void ThrowGrenade() override;
    // Activates (and so throws) the first inactive grenade and returns it; nothing when every
    // grenade is live.
    engine::Entity* GetGrenade();

    void read(engine::FieldReader& reader) override;
    void onStart() override;

private:
    engine::Entity* grenadePoolEntity() const;
};
