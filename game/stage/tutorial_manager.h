#pragma once
#include "engine/core/object.h"
#include "game/stage/enum_tutorial.h"

// A hint display of the tutorial: the pointer of the tutorial stage, or the one of the world map.
class IInputTutorialComponent {
public:
    virtual ~IInputTutorialComponent() = default;
    virtual void ShowTutorial(EnumTutorial kind) = 0;
    virtual void HideTutorial(EnumTutorial kind) = 0;
};

// Forwards the tutorial's show and hide requests to the hint display the current scene
// registered (the last one created). The display is held weakly: once it is destroyed the
// requests are dropped until another registers.
class TutorialManager {
public:
    static void SetInputTutorialComponent(engine::Ref<IInputTutorialComponent> inputTutorialComponent);
    static bool HasInputTutorialComponent();

    static void ShowTutorial(EnumTutorial kind);
    static void HideTutorial(EnumTutorial kind);

    static void ResetForTests();
};
