#include "engine/app/engine_components.h"

#include "engine/animation/animation_audio_registration.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/sandbox/sandbox_components.h"

namespace engine {

void registerEngineComponents() {
    registerPhysicsComponents();
    registerSandboxComponents();
    registerRenderComponents();
    registerAnimationAndAudioComponents();
}

}  // namespace engine
