/*
 * Looks up the killer collider by its scene path and switches it with the attack: off when an
 * attack starts, on in the same step as the leap.
 */
#include "game/enemies/pouncing_enemy.h"

#include "engine/physics/collider.h"
#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void PouncingEnemy::read(engine::FieldReader& fields) {
    LeapingEnemy::read(fields);
    fields.field("playerKiller", playerKillerPath_);
}

void PouncingEnemy::onCreate() {
    LeapingEnemy::onCreate();
    ResolveKiller();
}

void PouncingEnemy::onStart() {
    ResolveKiller();
    LeapingEnemy::onStart();
}

// Called on create and again on start: a collider already found is kept, a failed lookup gets a
// second try.
void PouncingEnemy::ResolveKiller() {
    if (!playerKiller) playerKiller = EnemyParts::Find<engine::Collider2D>(entity(), playerKillerPath_, "playerKiller");
}

void PouncingEnemy::SetPlayerKillerEnabled(bool enabled) {
    if (engine::Collider2D* killer = playerKiller.get()) killer->setEnabled(enabled);
}

void PouncingEnemy::OnAttackStart() {
    SetPlayerKillerEnabled(false);
    SetAttackPose(0.0f);
}

engine::Routine PouncingEnemy::Pounce() {
    co_await engine::WaitSeconds{attackDelay};
    SetAttackPose(1.0f);
    // Facing and direction are taken after the wait, so the leap follows a player who moved
    // meanwhile.
    FacePlayer();
    SetPlayerKillerEnabled(true);
    Leap(EnemyActions::DirectionToPlayer(*this));
}
