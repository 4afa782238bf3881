/*
 * Registers the component families by their own functions, then hands the renderer UISystem::draw
 * as its overlay hook, so nothing here calls the UI directly.
 */
#include "engine/app/engine_components.h"

#include "engine/animation/animation_audio_registration.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace engine {

void registerEngineComponents() {
    registerPhysicsComponents();
    registerRenderComponents();
    registerUiComponents();
    registerAnimationAndAudioComponents();
    Renderer::setOverlayDrawHook(&UISystem::draw);
}

}  // namespace engine
