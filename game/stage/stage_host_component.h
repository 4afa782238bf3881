#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
}

// The game scene's stage host: when created it builds the stage template of the current world
// and stage (from the resource registry) as its child, and the player the stage names (the
// soldier, or a vehicle) beside it in the scene; when the scene starts it places the player at
// the stage's start and keeps the camera inside the stage's extent.
class StageHostComponent : public engine::Component {
public:
    // 0 takes GameManager's current world or stage.
    int world = 0;
    int stage = 0;
    // A stage of its own (the tutorial's "Stages/TUTORIAL") in place of a campaign stage.
    std::string stageTemplate;
    // The text widget that names a campaign stage ("World 2-4"); empty for none.
    std::string stageLabel;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    engine::Entity* Stage() const { return _stage.get(); }
    engine::Entity* Player() const { return _player.get(); }

private:
    void PlacePlayer();

    engine::Ref<engine::Entity> _stage;
    engine::Ref<engine::Entity> _player;
    std::string _label;
};
