/*
 * Breaks an item once when something tagged as a player bullet touches it. Triggers and collisions
 * both lead to DestroyItem, which is public and so can also break the item without a shot.
 */
#include "game/enemies/destroy_by_bullet_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"

void DestroyByBulletComponent::onCreate() {
    _animator = entity().getComponentInChildren<engine::Animator>(true);
    _collider2D = entity().getComponent<engine::Collider2D>();
}

void DestroyByBulletComponent::onTriggerEnter(const engine::Contact2D& contact) { OnHit(contact.other); }
void DestroyByBulletComponent::onCollisionEnter(const engine::Contact2D& contact) { OnHit(contact.other); }

void DestroyByBulletComponent::OnHit(engine::Entity* other) {
    if (other && other->compareTag(ConstantsManager::PlayerBulletTag)) DestroyItem();
}

void DestroyByBulletComponent::DestroyItem() {
    // Several shots can land in the same physics step, before the collider is gone.
    if (_isDestroyed) return;
    // Nothing in this class clears the flag, so the item stays broken for the component's
    // lifetime.
    _isDestroyed = true;
    SoundManager::Play3DSfx(EnumSound::SfxCageDestroy, &entity());
    if (engine::Animator* animator = _animator.get()) animator->setTrigger(ConstantsManager::DestroyAnimator);
    // Only the collider is turned off; the entity stays active, so the animation can play.
    if (engine::Collider2D* collider = _collider2D.get()) collider->setEnabled(false);
}
