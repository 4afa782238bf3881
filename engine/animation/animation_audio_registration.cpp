/*
 * Ties the names "Animator" and "AudioSource" to their component types in ComponentRegistry; scene
 * data must use these exact strings.
 */
#include "engine/animation/animation_audio_registration.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"

namespace engine {

void registerAnimationAndAudioComponents() {
    ComponentRegistry::add<Animator>("Animator");
    ComponentRegistry::add<AudioSource>("AudioSource");
}

}  // namespace engine
