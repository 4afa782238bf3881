#pragma once

namespace engine {

// Registers Animator and AudioSource for scene data.
void registerAnimationAndAudioComponents();

}  // namespace engine
