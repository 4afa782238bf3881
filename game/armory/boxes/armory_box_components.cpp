/*
 * Gives an armory box its item and hands that item to the player who touches it. onCreate draws
 * one kind from the box manager's candidates, copies its stored entry and sets the picture's
 * animation; with no candidates the box destroys itself. Trigger and collision contacts both lead
 * through OnTouch to CheckArmory, which passes the kind and the player's id to the box manager and
 * then destroys the box. `_hasItem` and `_isPicked` make sure that only a filled box hands over
 * its item, and only once.
 */
#include "game/armory/boxes/armory_box_components.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/app/sound_manager.h"
#include "game/armory/boxes/armory_box_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/player/base_player_input_component.h"

namespace {
// The argument's value is ignored: its type picks the overload, so the template can write
// Candidates(Kind{}) for either kind.
std::vector<EnumWeapon> Candidates(EnumWeapon) { return ArmoryBoxManager::WeaponCandidates(); }
std::vector<EnumGrenade> Candidates(EnumGrenade) { return ArmoryBoxManager::GrenadeCandidates(); }
AnimatorRef AnimatorOf(EnumWeapon kind) { return GameResourceManager::GetWeaponAnimator(kind); }
AnimatorRef AnimatorOf(EnumGrenade kind) { return GameResourceManager::GetGrenadeAnimator(kind); }
}  // namespace

template <class Kind>
void ArmoryBoxComponent<Kind>::read(engine::FieldReader& reader) {
    reader.field("animator", animator);
}

template <class Kind>
void ArmoryBoxComponent<Kind>::onCreate() {
    const std::vector<Kind> candidates = Candidates(Kind{});
    if (candidates.empty()) {
        engine::Log::warning(entity().path() + ": no unlocked " + ArmorySlot<Kind>::name + " for the box to hold");
        // `_hasItem` is still false here, so a touch that arrives before the box is gone hands
        // nothing over.
        engine::Runtime::current().destroy(&entity());
        return;
    }
    // The draw relies on the upper bound being excluded: three candidates need an index from 0 to
    // 2.
    const Kind kind = candidates[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(candidates.size())))];
    // The candidates come from this stored list, so the kind has an entry in it.
    auto list = ArmorySlot<Kind>::List::FromJson(PlayerDataManager::GetValue(ArmorySlot<Kind>::key));
    // Copied out because `list` is local and the found pointer dies with it. The dereference needs
    // the stored list to be unchanged since the candidates were read just above.
    _selected = *FindEntry(list, kind);
    _hasItem = true;
    engine::Entity* picture = animator.empty() ? &entity() : entity().find(animator);
    auto* item = picture ? picture->getComponent<engine::Animator>() : nullptr;
    const AnimatorRef look = AnimatorOf(kind);
    // A missing animator or look leaves the picture as the scene set it; the box still holds its
    // item.
    if (item && look) item->setController(look.name);
}

template <class Kind>
void ArmoryBoxComponent<Kind>::onTriggerEnter(const engine::Contact2D& contact) {
    OnTouch(contact.other);
}

template <class Kind>
void ArmoryBoxComponent<Kind>::onCollisionEnter(const engine::Contact2D& contact) {
    OnTouch(contact.other);
}

template <class Kind>
void ArmoryBoxComponent<Kind>::OnTouch(const engine::Entity* other) {
    if (!other || !other->compareTag(ConstantsManager::PlayerTag)) return;
    // The input component is searched for upwards because the touching collider may sit on a child
    // of the player's entity.
    if (auto* input = other->getComponentInParent<BasePlayerInputComponent>()) CheckArmory(input->GetId());
}

template <class Kind>
void ArmoryBoxComponent<Kind>::CheckArmory(const std::string& id) {
    // Several contacts can be reported before the destroyed box is gone. The flag is set ahead of
    // the hand-over, so the second one stops here.
    if (_isPicked || !_hasItem) return;
    _isPicked = true;
    SoundManager::PlaySfx(EnumSound::SfxPickUp);
    EffectsManager::ShowEffect(EnumEffects::PickUpItem, &entity());
    ArmoryBoxManager::SetArmory(ArmorySlot<Kind>::KindOf(_selected), id);
    engine::Runtime::current().destroy(&entity());
}

// The member functions are defined in this source file, so the kinds used elsewhere have to be
// instantiated here. A box for another slot would need its own line, and Candidates and AnimatorOf
// overloads.
template class ArmoryBoxComponent<EnumWeapon>;
template class ArmoryBoxComponent<EnumGrenade>;
