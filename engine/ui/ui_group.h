#pragma once
#include "engine/core/component.h"
#include "engine/core/opacity.h"

namespace engine {

// Controls a whole UI subtree: its opacity multiplies everything drawn below it, a
// non-interactable group switches off every widget below, and a group that does not block
// touches lets pointers pass through its subtree to what lies beneath.
class UIGroup : public Component, public IOpacity {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksTouches = true;

    void read(FieldReader& reader) override;
    float opacity() const override { return alpha; }
    void setOpacity(float opacity) override { alpha = opacity; }
};

}  // namespace engine
