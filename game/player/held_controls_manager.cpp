/*
 * Keeps one process-wide count of press-again requests. Controls poll it and compare, so no list
 * of listeners is needed, and several requests between two polls collapse into one press.
 */
#include "game/player/held_controls_manager.h"

#include "game/app/constants_manager.h"

namespace {
std::uint64_t pressAgainCount = 0;
}  // namespace

void HeldControlsManager::PressHeldAgain() { ++pressAgainCount; }

std::uint64_t HeldControlsManager::PressAgainCount() { return pressAgainCount; }

bool HeldControlsManager::PressesAgain(const std::string& command) {
    return command == ConstantsManager::MoveLeftDown || command == ConstantsManager::MoveRightDown ||
           command == ConstantsManager::FireDown;
}
