#pragma once
#include <string>

#include "engine/core/component.h"

// Turns the busy spinner: plays an atlas animation on the UIImage of its entity in real
// (unscaled) time, so it keeps turning while the game is paused.
// Scene fields: "atlas" and "animation" (an animation of that atlas).
class LoadingSpinnerComponent : public engine::Component {
public:
    std::string atlas = "ui";
    std::string animation = "ui/spinner";

    void read(engine::FieldReader& reader) override;
    void onEnable() override;
    void onUpdate() override;

private:
    void showFrame();

    double _elapsed = 0.0;
};
