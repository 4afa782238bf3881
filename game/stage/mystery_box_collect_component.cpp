/*
 * Plays the reveal of a bought box and adds its power-up to the stock. onCreate records where the
 * container rests and registers the window with MysteryBoxManager, whose Open later calls Open
 * here with the drawn row. Open resets the widgets, credits the stock at once, and leaves two
 * tweens to raise and grow the container; the end of the scale tween brings up the close button.
 */
#include "game/stage/mystery_box_collect_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_text.h"
#include "game/app/button_binding.h"
#include "game/app/constants_manager.h"
#include "game/stage/enum_powerup.h"
#include "game/stage/powerup_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"

void MysteryBoxCollectComponent::read(engine::FieldReader& reader) {
    reader.field("plusHealthImage", plusHealthImage);
    reader.field("plusDamageImage", plusDamageImage);
    reader.field("mysteryBoxAnimator", mysteryBoxAnimator);
    reader.field("closeButton", closeButton);
    reader.field("panel", panel);
    reader.field("powerupContainer", powerupContainer);
    reader.field("powerUpDescription", powerUpDescription);
    reader.field("powerUpValue", powerUpValue);
}

void MysteryBoxCollectComponent::onCreate() {
    // Read before any reveal moves the container, since Open computes both its start and its end
    // from this value.
    if (engine::Entity* container = Find(powerupContainer)) _containerRestPosition = container->localPosition();
    BindButtonClick(entity(), closeButton, [this] { OnClickCloseButton(); });
    MysteryBoxManager::SetMysteryBoxCollectComponent(this);
}

void MysteryBoxCollectComponent::Open(PowerUpModel powerUpModel) {
    if (engine::UIText* text = FindWidgetText(entity(), powerUpDescription)) text->setText(powerUpModel.Description);
    if (engine::UIText* text = FindWidgetText(entity(), powerUpValue)) {
        text->setText("+" + std::to_string(powerUpModel.Value));
    }

    SetShown(panel, true);
    engine::Entity* container = Find(powerupContainer);
    if (container) {
        // A box bought while the last one is still rising starts its own reveal from the bottom.
        engine::Runtime::current().tweens().killAllOf(container);
        container->setLocalScale({0.0f, 0.0f});
        // Starts RiseDistance below rest at zero size: with a rest position of (0, 40) the
        // container starts at (0, -60) and climbs back to 40.
        container->setLocalPosition(_containerRestPosition - engine::Vec2{0.0f, RiseDistance});
    }

    SetShown(plusHealthImage, false);
    SetShown(plusDamageImage, false);
    SetShown(closeButton, false);
    engine::Entity* box = Find(mysteryBoxAnimator);
    if (auto* animator = box ? box->getComponent<engine::Animator>() : nullptr) {
        animator->setTrigger(ConstantsManager::OpenAnimator);
    }

    // Crediting does not wait for the tweens, so it also happens when no container is found and
    // the method returns early below.
    Credit(powerUpModel);
    // Both images were hidden above, so only the picture matching the type comes back; a PlusLife
    // row shows neither.
    if (powerUpModel.Type == static_cast<int>(EnumPowerup::PlusHealth)) SetShown(plusHealthImage, true);
    if (powerUpModel.Type == static_cast<int>(EnumPowerup::PlusDamage)) SetShown(plusDamageImage, true);

    if (!container) return;
    engine::Tweens::move(container, _containerRestPosition, RevealTime)
        .setDelay(RevealDelay)
        .setEase(engine::Ease::OutBack);
    // The callback may run after this entity is gone, so it tests a weak reference before it
    // touches any member.
    const engine::Ref<engine::Entity> self(&entity());
    engine::Tweens::scale(container, {1.0f, 1.0f}, RevealTime)
        .setDelay(RevealDelay)
        .setEase(engine::Ease::OutBack)
        .onStart([] { SoundManager::PlaySfx(EnumSound::SfxMysteryCollect); })
        .onComplete([this, self] {
            if (!self) return;
            SetShown(powerupContainer, true);
            SetShown(closeButton, true);
        });
}

void MysteryBoxCollectComponent::OnClickCloseButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SetShown(panel, false);
}

void MysteryBoxCollectComponent::Credit(const PowerUpModel& powerUpModel) {
    // The stock grows by one item whatever the row's Value is: a box showing "+20" adds 1, and the
    // Value counts only once the item sits in a slot.
    switch (static_cast<EnumPowerup>(powerUpModel.Type)) {
        case EnumPowerup::PlusHealth: PowerupManager::AddPlusHealth(1); break;
        case EnumPowerup::PlusDamage: PowerupManager::AddPlusDamage(1); break;
        case EnumPowerup::PlusLife: PowerupManager::AddPlusLife(1); break;
    }
}

engine::Entity* MysteryBoxCollectComponent::Find(const std::string& path) const {
    return FindWidgetEntity(entity(), path);
}

void MysteryBoxCollectComponent::SetShown(const std::string& path, bool shown) const {
    if (engine::Entity* widget = Find(path)) widget->setActive(shown);
}
