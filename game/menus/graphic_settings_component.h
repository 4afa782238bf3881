#pragma once
#include <string>

#include "engine/core/component.h"

// The graphics window of the settings: the quality in use is the disabled button (low until
// a choice is stored). A choice is stored in the device preferences and takes effect when the
// next scene starts. Shown by activating its entity.
// Scene fields, entity paths below this one: "highSettingButton", "lowSettingButton",
// "closeButton".
class GraphicSettingsComponent : public engine::Component {
public:
    std::string highSettingButton = "Panel/HighButton";
    std::string lowSettingButton = "Panel/LowButton";
    std::string closeButton = "Panel/CloseButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;

    void OnClickLowGraphicButton();
    void OnClickHighGraphicButton();
    void OnClickCloseButton();
    // Plays the click and hides the window.
    void Close();
};
