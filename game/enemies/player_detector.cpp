/*
 * Filters contacts down to those with the player and passes the player's id to a registered
 * handler. Triggers and solid collisions are treated alike: entering calls one handler, leaving
 * calls the other. Contacts are not counted, so each event of a player-tagged entity gives its own
 * call.
 */
#include "game/enemies/player_detector.h"

#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/player/base_player_input_component.h"

// Replaces the previous handler; an empty one switches the report off.
void PlayerDetector::SetOnPlayerDetect(Handler onPlayerDetect) { _onPlayerDetect = std::move(onPlayerDetect); }

void PlayerDetector::SetOnPlayerExitDetect(Handler onPlayerExitDetect) {
    _onPlayerExitDetect = std::move(onPlayerExitDetect);
}

void PlayerDetector::onTriggerEnter(const engine::Contact2D& contact) { Report(contact.other, _onPlayerDetect); }
void PlayerDetector::onTriggerExit(const engine::Contact2D& contact) { Report(contact.other, _onPlayerExitDetect); }
void PlayerDetector::onCollisionEnter(const engine::Contact2D& contact) { Report(contact.other, _onPlayerDetect); }
void PlayerDetector::onCollisionExit(const engine::Contact2D& contact) { Report(contact.other, _onPlayerExitDetect); }

void PlayerDetector::Report(engine::Entity* other, const Handler& handler) const {
    if (!handler || !other || !other->compareTag(ConstantsManager::PlayerTag)) return;
    // The tagged collider may sit below the entity that holds the input, so the parents are
    // searched as well.
    auto* input = other->getComponentInParent<BasePlayerInputComponent>();
    if (!input) {
        engine::Log::warning("Player " + other->path() + " has no player input; " + entity().path() +
                             " does not report it");
        return;
    }
    // A copy: the handler may replace itself while it runs.
    Handler call = handler;
    call(input->GetId());
}
