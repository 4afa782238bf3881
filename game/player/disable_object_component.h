#pragma once
#include <string>

#include "engine/core/component.h"

// Lets an animation (or a widget event) switch its own entity off, for instance at the end of
// a one-shot effect. Animation events name the method "DisableObject".
class DisableObjectComponent : public engine::Component {
public:
    void DisableObject();
    bool onAnimationEvent(const std::string& method) override;
};
