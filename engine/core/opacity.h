#pragma once

namespace engine {

// Implemented by components that draw with an opacity (sprites, UI widgets), so that
// tweens and groups can fade them without knowing what they are.
class IOpacity {
public:
    virtual ~IOpacity() = default;
    virtual float opacity() const = 0;
    virtual void setOpacity(float opacity) = 0;
};

}  // namespace engine
