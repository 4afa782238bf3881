#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/stage/tutorial_manager.h"

// The tutorial stage's hint: a pulsing pointer over the on-screen control a zone asks for.
// It registers as the tutorial's hint display when created, with the pointer hidden.
// Scene fields (entity paths below this one, else from the scene's roots): "pointerImage",
// and the anchors over the controls "runTutorialPosition", "jumpTutorialPosition",
// "ladderTutorialPosition" and "shootTutorialPosition".
class InputTutorialComponent : public engine::Component, public IInputTutorialComponent {
public:
    std::string pointerImage = "Pointer";
    std::string runTutorialPosition = "Anchors/Run";
    std::string jumpTutorialPosition = "Anchors/Jump";
    std::string ladderTutorialPosition = "Anchors/Ladder";
    std::string shootTutorialPosition = "Anchors/Shoot";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    // Shows the pointer over the kind's anchor; WorldSelect belongs to the map and hides it.
    void ShowTutorial(EnumTutorial kind) override;
    // Hides the pointer, whichever hint it shows.
    void HideTutorial(EnumTutorial kind) override;

private:
    const std::string* AnchorOf(EnumTutorial kind) const;
};
