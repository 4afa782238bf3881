#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/stage/tutorial_manager.h"

// The world map's hint while the tutorial is pending: a pulsing pointer at the first stage
// and a cover that dims the rest of the menu. It registers as the tutorial's hint display when
// created, with both hidden, and answers only WorldSelect.
// Scene fields (entity paths below this one, else from the scene's roots): "pointerImage",
// "cover", and "pointerTarget", the widget the pointer's tip is put on when shown ("" keeps
// the pointer where it is laid out).
class MenuTutorialComponent : public engine::Component, public IInputTutorialComponent {
public:
    std::string pointerImage = "Pointer";
    std::string cover = "Cover";
    std::string pointerTarget;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    void ShowTutorial(EnumTutorial kind) override;
    void HideTutorial(EnumTutorial kind) override;

private:
    void Show(bool shown);
};
