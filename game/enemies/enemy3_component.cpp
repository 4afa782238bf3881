/*
 * Uses the inherited pounce, with nothing added, as its attack.
 */
#include "game/enemies/enemy3_component.h"

engine::Routine Enemy3Component::AttackCoroutine() { co_await Pounce(); }
