#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

// Draws a frame around the button that has keyboard or gamepad focus, when that button is on
// this component's canvas (the entity of this component is the canvas root or below it).
// Scene fields: "frame", the path below this entity of the frame image (anchored at the
// canvas's bottom-left corner); "padding", canvas units the frame reaches past the button.
class FocusFrameComponent : public engine::Component {
public:
    std::string frame = "FocusFrame";
    engine::Vec2 padding{10.0f, 10.0f};

    void read(engine::FieldReader& reader) override;
    void onLateUpdate() override;
};
