#pragma once
#include "engine/core/routine.h"
#include "game/enemies/base_enemy.h"

// An enemy that attacks each time it lands. It stands still until it has seen the player;
// from then on every physics step on the ground that follows one in the air starts an attack:
// it stops, resets its pose and runs its kind's attack, which waits attackDelay on the ground
// and then leaps (and for some kinds shoots or throws in mid-leap). Whatever lifts it off the
// ground (its own leap, a fall, a push) re-arms it for the next landing.
//
// A new attack stops one still pending, so a leaper pushed into the air while it waits does
// not leap twice after landing. Its body slides without friction so that a leap or run keeps
// its speed; standing on the ground between its own moves it therefore holds its ground.
class LeapingEnemy : public BaseEnemy {
public:
    float moveSpeed = 3.0f;
    // Vertical launch speed of a leap, units per second.
    float jumpHeight = 8.0f;

    bool IsAttacking() const { return _isAttacking; }

    void read(engine::FieldReader& fields) override;
    // Deactivation stopped any attack under way: every life starts ready to attack.
    void onEnable() override;
    // The ground test, then the start of an attack on landing.
    void onFixedUpdate() override;

protected:
    // Leapers do nothing in their idle and attack-cycle routines: each waits a frame and ends.
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

    // The kind's attack, begun on the ground.
    virtual engine::Routine AttackCoroutine() = 0;
    // The pose reset at the start of an attack; by default "Attack" back to 0.
    virtual void OnAttackStart();

    // Launches the leap: (direction x moveSpeed, jumpHeight); direction -1, 0 or +1.
    void Leap(int direction);
    // A run along the ground at the player, at moveSpeed (see EnemyActions::PushTowardPlayer).
    void RunTowardPlayer();
    void SetAttackPose(float attack);

    // Set when an attack starts on the ground, cleared in every physics step in the air.
    bool _isAttacking = false;

private:
    void StartAttack();

    // A leap or run of its own is under way; until the next attack starts it is not held.
    bool _isMoving = false;
    engine::RoutineHandle _attackCoroutine;
};
