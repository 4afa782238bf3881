#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
}

// The game scene's stage host: when created it builds the stage template of the current world
// and stage (from the resource registry) as its child; when the scene starts it places the
// soldier (the entity tagged "Player") at the stage's start and keeps the camera inside the
// stage's extent.
class StageHostComponent : public engine::Component {
public:
    // 0 takes GameManager's current world or stage.
    int world = 0;
    int stage = 0;
    // A stage template named outright (the arena's "Stages/ARENA"); empty: by world and stage.
    std::string stageTemplate;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    engine::Entity* Stage() const { return _stage.get(); }

private:
    engine::Ref<engine::Entity> _stage;
};
