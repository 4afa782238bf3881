/*
 * Holds one replaceable callback for the tutorial hint; Show and Hide do nothing while it is
 * empty.
 */
#include "game/menus/world_select_hint.h"

namespace {
WorldSelectHint::Step& step() {
    static WorldSelectHint::Step s;
    return s;
}
}  // namespace

void WorldSelectHint::SetStep(Step newStep) { step() = std::move(newStep); }

void WorldSelectHint::Show() {
    if (step()) step()(true);
}

void WorldSelectHint::Hide() {
    if (step()) step()(false);
}
