/*
 * Aims and fires a turret as two separate activities. onUpdate turns the entity a little toward
 * the player each frame, while FireCycle, started in onStart, shoots by the clock without looking
 * at the aim. A shot therefore also goes out when no player is there to be seen.
 */
#include "game/enemies/enemy_boss2_weapon_component.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"
#include "game/player/player_manager.h"

namespace {
constexpr const char* kFireTrigger = "Fire";

// The local player's character while it is there to be seen; nullptr otherwise.
const engine::Entity* LocalPlayer() {
    if (!PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) return nullptr;
    const engine::Entity* player = PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
    return player && player->activeInHierarchy() ? player : nullptr;
}
}  // namespace

void EnemyBoss2WeaponComponent::read(engine::FieldReader& reader) {
    reader.field("turnRate", turnRate);
    reader.field("weaponFire", weaponFire);
    reader.field("bulletPool", bulletPool);
    reader.field("attackDelay", attackDelay);
}

void EnemyBoss2WeaponComponent::onStart() { startRoutine(FireCycle()); }

void EnemyBoss2WeaponComponent::onUpdate() { Aim(engine::Time::deltaTime()); }

void EnemyBoss2WeaponComponent::Aim(float seconds) {
    const engine::Entity* player = LocalPlayer();
    if (!player) return;
    const float radians = entity().rotation() * engine::kDegToRad;
    const engine::Vec2 right{std::cos(radians), std::sin(radians)};
    const engine::Vec2 toPlayer = player->position() - entity().position();
    // The blend is between a unit vector and the full distance, so a far player turns the barrel
    // faster. With the right axis at (1, 0), turnRate 2 and 0.02 seconds, the fraction is 0.04: a
    // player at (0, 10) gives (0.96, 0.4), about 22.6 degrees, and one at (0, 1) about 2.4.
    const engine::Vec2 aim = engine::lerp(right, toPlayer, std::min(turnRate * seconds, 1.0f));
    // Exactly on the turret, or halfway round: no way to point, the heading stays.
    if (aim.lengthSquared() < 1e-8f) return;
    entity().setRotation(std::atan2(aim.y, aim.x) * engine::kRadToDeg);
}

void EnemyBoss2WeaponComponent::Attack() {
    engine::Entity* holder = weaponFire.empty() ? &entity() : EnemyParts::FindEntity(entity(), weaponFire, "weaponFire");
    engine::Animator* animator = holder ? holder->getComponent<engine::Animator>() : nullptr;
    // Animator and pool are looked up again for each shot; no reference to them is kept.
    EnemyActions::PoolShot(EnemyParts::FindEntity(entity(), bulletPool, "bulletPool"), {animator}, kFireTrigger);
}

engine::Routine EnemyBoss2WeaponComponent::FireCycle() {
    // A pause of nothing would fire the whole pool in one frame.
    const float pause = std::max(attackDelay, engine::Time::fixedDeltaTime());
    // The wait comes before the shot, so the default delay fires at about 2, 4 and 6 seconds. The
    // pause is worked out once, so changing attackDelay does not affect a cycle already running.
    while (entity().activeInHierarchy()) {
        co_await engine::WaitSeconds{pause};
        Attack();
    }
}
