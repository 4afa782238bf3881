#pragma once
#include <string>

#include "engine/core/component.h"

// The credits window of the settings (its text is laid out by the scene). Shown by
// activating its entity. Scene field: "closeButton", an entity path below this one.
class CreditsComponent : public engine::Component {
public:
    std::string closeButton = "Panel/CloseButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;

    // Plays the click and hides the window.
    void OnClickCloseButton();
};
