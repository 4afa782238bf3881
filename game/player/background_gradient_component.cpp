/*
 * Keeps a backdrop on the stage camera by copying the camera's position in every late update.
 */
#include "game/player/background_gradient_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/camera2d.h"
#include "engine/scene/field_reader.h"

engine::Entity* FindStageCamera(engine::Ref<engine::Entity>& cam, const std::string& camPath) {
    if (!cam) {
        if (!camPath.empty()) {
            // The result goes into the caller's reference, so the path is searched again only
            // while that reference is empty.
            if (auto* rt = engine::Runtime::currentOrNull()) cam = rt->find(camPath);
        } else if (engine::Camera2D* main = engine::Camera2D::main()) {
            // Not remembered: the main camera may change with the scene.
            return main->entityPtr();
        }
    }
    return cam.get();
}

void BackgroundGradientComponent::read(engine::FieldReader& reader) { reader.field("cam", camPath); }

void BackgroundGradientComponent::onLateUpdate() {
    // With no camera found the backdrop stays where it is.
    if (engine::Entity* view = FindStageCamera(cam, camPath)) entity().setPosition(view->position());
}
