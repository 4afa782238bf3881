#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
}

// A backdrop layer that moves at the fraction `parallaxEffect` of the camera's motion (0 stays
// put in the world, 1 moves with the camera) and steps its origin by one picture width as the
// camera passes, so a repeating picture scrolls without end. Low graphics hide the layer.
class ParallaxComponent : public engine::Component {
public:
    static constexpr float kDefaultLength = 640.0f;

    // The camera's entity; the main camera's when left empty.
    engine::Ref<engine::Entity> cam;
    std::string camPath;  // scene data: the camera entity's scene path
    float parallaxEffect = 0.5f;

    void read(engine::FieldReader& reader) override;
    void onStart() override;
    void onLateUpdate() override;

    float length() const { return _length; }
    float startPos() const { return _startPos; }

private:
    engine::Entity* camera();

    float _length = kDefaultLength;
    float _startPos = 0.0f;
};
