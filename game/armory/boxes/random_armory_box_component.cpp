/*
 * Breaks a crate open on a player's bullet and puts an armory box in its place. Both kinds of
 * contact go through OnHit, which checks the bullet tag, to ShowArmory, which marks the crate
 * broken, plays its effects and then decides whether to drop a box. The box manager is asked first
 * whether anything could be held, since a box created with no candidates only destroys itself
 * again.
 */
#include "game/armory/boxes/random_armory_box_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"
#include "game/armory/boxes/armory_box_manager.h"

void RandomArmoryBoxComponent::read(engine::FieldReader& reader) {
    reader.field("isWeapon", isWeapon);
    // The size is checked only when the scene supplies the field; otherwise the two default names
    // stay. ShowArmory reads index 0 or 1 without a check of its own, so both must exist.
    if (reader.field("armoryBoxes", armoryBoxes) && armoryBoxes.size() != 2) {
        reader.fail("armoryBoxes", "expected 2 templates (the grenade box, then the weapon box)");
    }
}

void RandomArmoryBoxComponent::onCreate() {
    animator = entity().getComponentInChildren<engine::Animator>(true);
    collider2D = entity().getComponent<engine::Collider2D>();
}

void RandomArmoryBoxComponent::onTriggerEnter(const engine::Contact2D& contact) { OnHit(contact.other); }
void RandomArmoryBoxComponent::onCollisionEnter(const engine::Contact2D& contact) { OnHit(contact.other); }

void RandomArmoryBoxComponent::OnHit(const engine::Entity* other) {
    if (other && other->compareTag(ConstantsManager::PlayerBulletTag)) ShowArmory();
}

void RandomArmoryBoxComponent::ShowArmory() {
    // The collider goes off only after the physics step that reported the hit.
    if (_isBroken) return;
    // Set before anything else happens, so a second bullet in the same step returns above without
    // another sound or another box.
    _isBroken = true;
    SoundManager::Play3DSfx(EnumSound::SfxCageDestroy, &entity());
    // The animator and the collider are both optional: a crate lacking either still breaks and
    // drops its box.
    if (engine::Animator* crate = animator.get()) crate->setTrigger(ConstantsManager::DestroyAnimator);
    if (engine::Collider2D* collider = collider2D.get()) collider->setEnabled(false);

    // Only the list for this crate's type is read: a weapon crate drops nothing when just grenades
    // are unlocked.
    const bool holdsSomething =
        isWeapon ? !ArmoryBoxManager::WeaponCandidates().empty() : !ArmoryBoxManager::GrenadeCandidates().empty();
    if (!holdsSomething) {
        engine::Log::info(entity().path() + ": no " + (isWeapon ? "weapon" : "grenade") +
                          " is unlocked for a box to hold; the crate drops nothing");
        return;
    }
    const std::string& box = armoryBoxes[isWeapon ? 1 : 0];
    // The crate is already broken by now, so a wrong template name costs the drop and leaves an
    // error in the log.
    if (!engine::TemplateLibrary::exists(box)) {
        engine::Log::error(entity().path() + ": no armory box template '" + box + "'");
        return;
    }
    // The box becomes a sibling of the crate, not its child, so it does not depend on the crate's
    // entity. The crate's position and rotation are then copied to it.
    engine::Entity* dropped = engine::Runtime::current().instantiate(box, entity().parent());
    dropped->setPosition(entity().position());
    dropped->setRotation(entity().rotation());
}
