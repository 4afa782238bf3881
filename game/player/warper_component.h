#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class PointLight2D;
}

// The arrival light: when it first becomes active it opens from nothing to a circle of radius
// 20 over `lightTime` seconds and stays open.
class WarperComponent : public engine::Component {
public:
    static constexpr float kOpenRadius = 20.0f;

    // The light; found on the entity or its children when left empty.
    engine::Ref<engine::PointLight2D> globalLight;
    // Scene data: the child path of the light ("" = this entity or its children).
    std::string globalLightPath;
    float lightTime = 1.0f;

    void read(engine::FieldReader& reader) override;
    void onStart() override;

private:
    engine::PointLight2D* light();
};
