#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

// The title screen: the terms of use (shown on every visit), the graphics choice (until one
// is stored), a pulsing pointer and a target that roams over the artwork, and the tap that
// starts the game: the tutorial while it is pending, the menu otherwise. A damaged save that
// was set aside at start-up is told here once, in an OK dialog.
// Scene fields, entity paths below this one: "pointerImage", "targetImage",
// "targetPositions" (4 entities beside the target image whose positions it visits), "terms",
// "graphics"; the buttons "titleButton", "agreeButton", "disagreeButton",
// "lowGraphicsButton" and "highGraphicsButton".
class TitleComponent : public engine::Component {
public:
    static constexpr float TargetMoveSeconds = 1.0f;

    std::string pointerImage = "Pointer";
    std::string targetImage = "Target";
    std::vector<std::string> targetPositions;
    std::string terms = "Terms";
    std::string graphics = "Graphics";
    std::string titleButton = "TitleButton";
    std::string agreeButton = "Terms/AgreeButton";
    std::string disagreeButton = "Terms/DisagreeButton";
    std::string lowGraphicsButton = "Graphics/LowButton";
    std::string highGraphicsButton = "Graphics/HighButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    // The tap on the title (no click sound).
    void OnClickTitleButton();
    void OnClickAgreeButton();
    // Ends the application.
    void OnClickDisagreeButton();
    void OnClickLowGraphicsButton();
    void OnClickHighGraphicsButton();

    // Plays the click, hides the chooser and stores that a choice was made.
    void ChooseGraphics();
    void AnimatePointerImage();
    // Visits target positions 1, 2, 3 and then 0 (as they are when this is called), one second
    // each, for as long as the title is shown.
    void AnimateTargetImage();

private:
    void Bind(const std::string& path, void (TitleComponent::*handler)());
    void TellRecoveredSave();
};
