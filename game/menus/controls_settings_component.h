#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/player/device_controls.h"

// The controls window of the settings: for each action a button showing its keys and one
// showing its gamepad buttons. Pressing one waits for the next key (or gamepad button), which
// becomes the action's main binding and is stored in the device preferences at once; a press
// on the other device, or on the same button again, gives up. While it waits the keys do not
// move the focus. Reset brings back the default bindings. Shown by activating its entity.
//
// Scene fields, entity paths below this one: "keyButtons" and "padButtons" (one per action,
// in the order move left, move right, jump, fire, grenade, pause; each shows its bindings on
// the text below it), "resetButton", "closeButton", "promptText".
class ControlsSettingsComponent : public engine::Component {
public:
    std::vector<std::string> keyButtons;
    std::vector<std::string> padButtons;
    std::string resetButton = "Panel/ResetButton";
    std::string closeButton = "Panel/CloseButton";
    std::string promptText = "Panel/Prompt";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    void OnClickKeyButton(EnumControlAction action);
    void OnClickPadButton(EnumControlAction action);
    void OnClickResetButton();
    void OnClickCloseButton();

    bool IsWaiting() const { return _waiting.has_value(); }
    const DeviceBindings& Bindings() const { return _bindings; }

private:
    struct Waiting {
        EnumControlAction action;
        bool gamepad;
        bool armed;  // the press that opened the wait has gone by
        bool navigationWasEnabled;
    };
    void Wait(EnumControlAction action, bool gamepad);
    void StopWaiting();
    void Store();
    void ShowBindings();
    void ShowPrompt();

    DeviceBindings _bindings;
    std::optional<Waiting> _waiting;
};
