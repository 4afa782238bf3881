#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "game/persistence/armory_models.h"

// What a run saw of the arena, for the run summary (--summary): the lobby's dialogs, whether the
// settings tab was asked for, the room, and each character by owner with its last weapon, grenade
// and look and a trace of where it was on the service's clock.
class ArenaReport {
public:
    static constexpr std::size_t MaxTraceSamples = 1200;

    static void NotePopUp(const std::string& text);
    static void NoteSettingsShown();
    static void NoteRoom(const std::string& roomName);
    static void NoteCharacter(const std::string& ownerUserId, bool mine, EnumWeapon weapon, EnumGrenade grenade,
                              bool dressed);
    // One trace sample: the character at (x, y) at the service's time `time`.
    static void Sample(const std::string& ownerUserId, double time, float x, float y);

    static bool Used();
    static bool SettingsShown();
    static nlohmann::ordered_json Json();
    static void ResetForTests();
};
