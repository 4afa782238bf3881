/*
 * Turns physics contacts with the player into show and hide requests for one hint. Trigger and
 * collision callbacks share Enter and Leave, which keep the player reference and the inside flag
 * in step. Both ways out, an exit contact and the check in onUpdate, end in LeaveZone.
 */
#include "game/stage/tutorial_trigger_component.h"

#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/stage/tutorial_manager.h"

namespace {
bool IsPlayer(const engine::Entity* entity) { return entity && entity->compareTag(ConstantsManager::PlayerTag); }
}  // namespace

void TutorialTriggerComponent::read(engine::FieldReader& reader) {
    reader.enumField("enumTutorial", enumTutorial,
                     {{"Run", EnumTutorial::Run},
                      {"Jump", EnumTutorial::Jump},
                      {"Ladder", EnumTutorial::Ladder},
                      {"Shoot", EnumTutorial::Shoot},
                      {"WorldSelect", EnumTutorial::WorldSelect}});
}

// Covers a player who is destroyed or deactivated inside the zone, so that hiding the hint does
// not depend on an exit contact arriving.
void TutorialTriggerComponent::onUpdate() {
    if (!_isPlayerInside) return;
    const engine::Entity* player = _player.get();
    if (!player || !player->activeInHierarchy()) LeaveZone();
}

void TutorialTriggerComponent::onTriggerEnter(const engine::Contact2D& contact) { Enter(contact.other); }
void TutorialTriggerComponent::onTriggerExit(const engine::Contact2D& contact) { Leave(contact.other); }
void TutorialTriggerComponent::onCollisionEnter(const engine::Contact2D& contact) { Enter(contact.other); }
void TutorialTriggerComponent::onCollisionExit(const engine::Contact2D& contact) { Leave(contact.other); }

void TutorialTriggerComponent::Enter(engine::Entity* other) {
    if (!IsPlayer(other)) return;
    // A repeated enter simply overwrites the reference and requests the hint again; entries are
    // not counted, so the first matching exit ends the stay.
    _player = engine::Ref<engine::Entity>(other);
    _isPlayerInside = true;
    TutorialManager::ShowTutorial(enumTutorial);
}

void TutorialTriggerComponent::Leave(engine::Entity* other) {
    // Compares identity rather than the tag, so another entity leaving cannot hide the hint.
    if (_isPlayerInside && _player.refersTo(other)) LeaveZone();
}

void TutorialTriggerComponent::LeaveZone() {
    // Makes a second call harmless: one stay sends one hide request.
    if (!_isPlayerInside) return;
    _isPlayerInside = false;
    _player.reset();
    TutorialManager::HideTutorial(enumTutorial);
}
