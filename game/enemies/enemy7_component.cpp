/*
 * Runs the inherited pounce as its attack, adding no steps.
 */
#include "game/enemies/enemy7_component.h"

engine::Routine Enemy7Component::AttackCoroutine() { co_await Pounce(); }
