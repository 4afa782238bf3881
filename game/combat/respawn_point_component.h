#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/combat/respawn_point_manager.h"

// The stage's respawn point: where the player appears at the stage start and after each lost
// life, 0.5 seconds after being hidden, with the arrival light 0.5 above the position.
class RespawnPointComponent : public engine::Component, public IRespawnPointComponent {
public:
    static constexpr float RespawnDelay = 0.5f;
    static constexpr float WarpLightHeight = 0.5f;

    // World positions; index 0 is the stage start, the others are reached through checkpoints.
    std::vector<engine::Vec2> respawnPoints;
    // The arrival light: a path from this entity, or else the name of an entity of the stage.
    std::string warpLight = "WarpLight";

    void read(engine::FieldReader& reader) override;
    void onStart() override;

    void RespawnPlayer(const std::string& id) override;
    void DeathPlayer(const std::string& id) override;
    void SetRespawnPointIndex(int index) override;
    bool IsSavepointRegistered(int index) override;
    bool HasRespawnPoint(int index) override;

    int GetRespawnPointIndex() const { return _respawnPointIndex; }
    const std::vector<int>& GetUsedRespawnIndexes() const { return _usedRespawnIndexes; }

private:
    engine::Routine RespawnDelayRoutine(std::string id);
    engine::Entity* warpLightEntity() const;

    int _respawnPointIndex = 0;
    std::vector<int> _usedRespawnIndexes;
};
