/*
 * Drives effects, sounds and animations from scene components so that they can be watched and
 * heard without playing. Each component reads its settings from scene fields and, when enabled,
 * starts a routine that triggers one thing, waits, and moves on. The effect and animation routines
 * have no end of their own, while the sound routine stops after one round unless looping is set.
 * Waits between items are held to at least 0.02 seconds.
 */
#include "tools/showcase/look_test_components.h"

#include "engine/scene/component_registry.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"

void EffectShowcaseComponent::read(engine::FieldReader& reader) {
    reader.enumField("effect", effect,
                     {{"Explosion", EnumEffects::Explosion},
                      {"BulletFade", EnumEffects::BulletFade},
                      {"BloodSplat", EnumEffects::BloodSplat},
                      {"PickUpItem", EnumEffects::PickUpItem}});
    reader.field("delay", delay);
    reader.field("interval", interval);
}

void EffectShowcaseComponent::onEnable() { startRoutine(showRepeatedly()); }

engine::Routine EffectShowcaseComponent::showRepeatedly() {
    co_await engine::NextFrame{};  // the scene's effects component registers when it starts
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    // The floor keeps an interval of 0 or less from spawning effects without a pause. It is worked
    // out once, so later changes to interval have no effect on a running routine.
    const float every = std::max(interval, 0.02f);
    for (;;) {
        EffectsManager::ShowEffect(effect, &entity());
        co_await engine::WaitSeconds{every};
    }
}

void SoundShowcaseComponent::read(engine::FieldReader& reader) {
    reader.field("interval", interval);
    reader.field("musicSeconds", musicSeconds);
    reader.field("positional", positional);
    reader.field("loop", loop);
}

void SoundShowcaseComponent::onEnable() { startRoutine(playAll()); }

engine::Routine SoundShowcaseComponent::playAll() {
    do {
        // Walks the enum from 0 until a value has no name, so the sounds must be numbered without
        // gaps; those after a gap would not be played.
        for (int i = 0; !EnumSoundName(static_cast<EnumSound>(i)).empty(); ++i) {
            const auto sound = static_cast<EnumSound>(i);
            const std::string name(EnumSoundName(sound));
            engine::Log::info("Playing " + name);
            // The name's prefix alone decides whether a sound is handled as music.
            if (name.starts_with("Bgm")) {
                SoundManager::PlayBgm(sound, false);
                co_await engine::WaitSeconds{std::max(musicSeconds, 0.02f)};
                // Stopped explicitly so that the track does not run on under the next sound.
                SoundManager::StopBgm();
            } else {
                if (positional) {
                    SoundManager::Play3DSfx(sound, &entity());
                } else {
                    SoundManager::PlaySfx(sound);
                }
                // The wait is a fixed time that does not follow the sound's length.
                co_await engine::WaitSeconds{std::max(interval, 0.02f)};
            }
        }
    } while (loop);
}

void AnimatorShowcaseComponent::read(engine::FieldReader& reader) {
    reader.field("runParameter", runParameter);
    reader.field("floats", floats);
    reader.field("triggers", triggers);
    reader.field("interval", interval);
}

void AnimatorShowcaseComponent::onEnable() { startRoutine(playInTurn()); }

// One round takes two intervals for standing and running plus one per pose and trigger: 2 floats
// and 3 triggers at 1 second take 7 seconds.
engine::Routine AnimatorShowcaseComponent::playInTurn() {
    const float every = std::max(interval, 0.02f);
    for (;;) {
        setFloat(runParameter, 0.0f);
        co_await engine::WaitSeconds{every};
        setFloat(runParameter, 1.0f);
        co_await engine::WaitSeconds{every};
        // Running is switched off before the poses so that it does not mix with them.
        setFloat(runParameter, 0.0f);
        for (const std::string& pose : floats) {
            setFloat(pose, 1.0f);
            co_await engine::WaitSeconds{every};
            // No wait follows, so the next pose is set right after this one is cleared.
            setFloat(pose, 0.0f);
        }
        for (const std::string& trigger : triggers) {
            setTrigger(trigger);
            co_await engine::WaitSeconds{every};
        }
    }
}

void AnimatorShowcaseComponent::setFloat(const std::string& name, float value) {
    // Collected anew on each call, so animators added or removed between steps are taken into
    // account.
    std::vector<engine::Animator*> animators;
    entity().getComponentsInChildren(animators);
    for (engine::Animator* animator : animators) {
        if (animator->hasParameter(name)) animator->setFloat(name, value);
    }
}

void AnimatorShowcaseComponent::setTrigger(const std::string& name) {
    std::vector<engine::Animator*> animators;
    entity().getComponentsInChildren(animators);
    for (engine::Animator* animator : animators) {
        // Unlike the floats, a trigger is not set back by this component.
        if (animator->hasParameter(name)) animator->setTrigger(name);
    }
}

void RegisterLookTestComponents() {
    engine::ComponentRegistry::add<EffectShowcaseComponent>("EffectShowcaseComponent");
    engine::ComponentRegistry::add<SoundShowcaseComponent>("SoundShowcaseComponent");
    engine::ComponentRegistry::add<AnimatorShowcaseComponent>("AnimatorShowcaseComponent");
}
