/*
 * Shows effects from pools placed in the scene: a holder entity's children are the pool, and an
 * inactive child is a free one. onStart registers the component with EffectsManager and frees the
 * children; ShowEffect then takes the first free child, moves it to the target and activates it.
 */
#include "game/app/effects_component.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"

void EffectsComponent::read(engine::FieldReader& reader) {
    reader.field("explosionHolder", explosionHolder);
    reader.field("bulletFadeHolder", bulletFadeHolder);
    reader.field("bloodSplatHolder", bloodSplatHolder);
    reader.field("pickUpItemHolder", pickUpItemHolder);
}

engine::Entity* EffectsComponent::resolve(const std::string& path) const {
    return entity().findHereOrInScene(path);
}

const std::string& EffectsComponent::holderPath(EnumEffects effect) const {
    switch (effect) {
        case EnumEffects::BulletFade: return bulletFadeHolder;
        case EnumEffects::BloodSplat: return bloodSplatHolder;
        case EnumEffects::PickUpItem: return pickUpItemHolder;
        case EnumEffects::Explosion:
        default: return explosionHolder;
    }
}

engine::Entity* EffectsComponent::Holder(EnumEffects effect) const {
    // A kind outside the table uses the explosion pool (without the explosion's sound).
    const auto index = static_cast<int32_t>(effect);
    const std::size_t slot = index >= 0 && index < 4 ? static_cast<std::size_t>(index) : 0;
    // Only a holder that was found is remembered; while the entry is null, each call resolves the
    // path again.
    if (engine::Entity* cached = _holders[slot].get()) return cached;
    engine::Entity* holder = resolve(holderPath(effect));
    _holders[slot] = holder;
    return holder;
}

void EffectsComponent::onStart() {
    EffectsManager::SetEffectComponent(engine::Ref<IEffectsComponent>(this));
    for (EnumEffects kind : {EnumEffects::Explosion, EnumEffects::BulletFade, EnumEffects::BloodSplat, EnumEffects::PickUpItem}) {
        engine::Entity* holder = Holder(kind);
        if (!holder) {
            engine::Log::warning("Effects " + entity().path() + ": no pool for " + std::string(EnumEffectsName(kind)));
            continue;
        }
        // A child left active in the scene would look busy to ShowEffect and be passed over.
        for (const auto& child : holder->children()) child->setActive(false);
    }
}

void EffectsComponent::ShowEffect(EnumEffects effect, engine::Entity* target) {
    if (!target) {
        engine::Log::error("Effect " + std::to_string(static_cast<int>(effect)) + " asked for without a place to show it");
        return;
    }
    // The sound comes before the pool lookup, so an explosion is heard even when there is no
    // holder or free child to show it.
    if (effect == EnumEffects::Explosion) SoundManager::Play3DSfx(EnumSound::SfxExplosion, target);
    engine::Entity* holder = Holder(effect);
    if (!holder) return;
    for (const auto& child : holder->children()) {
        if (child->activeSelf()) continue;
        // Moved before activation, so the effect does not start at its previous place. When all
        // children are active, the loop ends and nothing is shown.
        child->setPosition(target->position());
        child->setActive(true);
        return;
    }
}
