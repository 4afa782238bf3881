#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UIButton;
}

// One on-screen control: a press calls the `press` operation of the overlay's
// PlayerInputComponent and a release the `release` operation ("MoveLeftDown" / "MoveLeftUp";
// the grenade control names only a press). Sits beside a UIButton, whose padded hit area is
// larger than the drawn picture. A direction or fire control held down presses again when the
// soldier asks for it after a respawn (HeldControlsManager).
class ControlButtonComponent : public engine::Component {
public:
    std::string press;
    std::string release;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onUpdate() override;

    void Press();
    void Release();

private:
    void Call(const std::string& operation);

    engine::Ref<engine::UIButton> _button;
    std::uint64_t _pressAgainSeen = 0;
};

// The stage's control overlay: shows its `buttons` child while touch or the mouse was used
// last (and before any device is used), hides it while the keyboard or a gamepad is in use.
// Hidden controls let go of whatever they held.
class OnScreenControlsComponent : public engine::Component {
public:
    std::string buttons = "Buttons";

    void read(engine::FieldReader& reader) override;
    void onUpdate() override;
    void onStart() override;

private:
    void Refresh();
};
