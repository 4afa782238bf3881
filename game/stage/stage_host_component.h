#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"

// The game scene's stage host: it builds the stage template of the current world and stage
// (from the resource registry) while the scene is built, so a stage that cannot be built
// refuses the whole load and the player stays where they were; when created it places the
// stage as its child and the player the stage names (the soldier, or a vehicle; none in the
// arena, whose characters come from the relay) beside it in the scene; when the scene starts
// it places the player at the stage's start, keeps the camera inside the stage's extent, starts the
// stage's music and names the campaign stage on the HUD.
class StageHostComponent : public engine::Component {
public:
    // 0 takes GameManager's current world or stage.
    int world = 0;
    int stage = 0;
    // A stage of its own (the tutorial's "Stages/TUTORIAL", the arena's "Stages/ARENA") in place
    // of a campaign stage.
    std::string stageTemplate;
    // The text widget that names a campaign stage ("World 2-4"); empty for none.
    std::string stageLabel;

    void read(engine::FieldReader& reader) override;
    void onSceneBuilt() override;
    void onCreate() override;
    void onStart() override;

    engine::Entity* Stage() const { return _stage.get(); }
    engine::Entity* Player() const { return _player.get(); }

    // What the HUD calls a campaign stage.
    static std::string LabelText(int world, int stage);

private:
    std::pair<int, int> WorldAndStage() const;
    std::unique_ptr<engine::Entity> BuildStage() const;
    // The player the stage names, built detached; throws engine::ContentError when it cannot be.
    static std::unique_ptr<engine::Entity> BuildPlayer(const engine::Entity& builtStage);

    std::unique_ptr<engine::Entity> _built;        // built with the scene, placed when created
    std::unique_ptr<engine::Entity> _builtPlayer;  // likewise; none in the arena
    engine::Ref<engine::Entity> _stage;
    engine::Ref<engine::Entity> _player;
    std::string _label;
};
