#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
}

// The game scene's stage host: when created it builds the stage template of the current world
// and stage (from the resource registry) as its child; when the scene starts it places the
// soldier (the entity tagged "Player") at the stage's start, keeps the camera inside the
// stage's extent, starts the stage's music and names the campaign stage on the HUD.
class StageHostComponent : public engine::Component {
public:
    // 0 takes GameManager's current world or stage.
    int world = 0;
    int stage = 0;
    // A stage of its own (the tutorial's "Stages/TUTORIAL") in place of a campaign stage.
    std::string stageTemplate;
    // The HUD text that names a campaign stage ("World 2-3"); empty: none.
    std::string stageLabel;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    engine::Entity* Stage() const { return _stage.get(); }

    // What the HUD calls a campaign stage.
    static std::string LabelText(int world, int stage);

private:
    engine::Ref<engine::Entity> _stage;
    std::string _label;
};
