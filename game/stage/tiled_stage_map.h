#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

// Sits on the root of every stage made from a map: what the map's markers say about the
// stage as a whole, for the respawn point, the camera and the stage host.
class StageMapComponent : public engine::Component {
public:
    std::string mapFile;                     // the map the stage came from ("stages/w1s1.tmj")
    std::vector<engine::Vec2> respawnPoints;  // index 0 the start, then each checkpoint's respawnIndex
    engine::Vec2 boundsMin;                   // the map's extent in world units
    engine::Vec2 boundsMax;
    engine::Vec2 goalPosition;
    bool hasGoal = false;
    // The two-player arena: played, not finished; its characters come from the relay.
    bool isArena = false;
    // The template of the player the stage is played with: the soldier, or a vehicle.
    static constexpr const char* DefaultPlayerTemplate = "Player/Soldier";
    std::string playerTemplate = DefaultPlayerTemplate;

    void read(engine::FieldReader& reader) override;
};
