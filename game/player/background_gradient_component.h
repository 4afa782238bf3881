#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
}

// The backdrop that stays behind the view: each frame, late, it moves to the camera's position.
class BackgroundGradientComponent : public engine::Component {
public:
    // The camera's entity; the main camera's when left empty.
    engine::Ref<engine::Entity> cam;
    std::string camPath;  // scene data: the camera entity's scene path

    void read(engine::FieldReader& reader) override;
    void onLateUpdate() override;
};

// The camera a backdrop follows: `cam`, else the entity at `camPath` (remembered), else the
// main camera's entity. nullptr when there is none.
engine::Entity* FindStageCamera(engine::Ref<engine::Entity>& cam, const std::string& camPath);
