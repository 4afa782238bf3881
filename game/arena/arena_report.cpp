/*
 * Collects what happens in the arena into one static Report and turns it into JSON for the run
 * summary. The lobby notes dialogs and the room, the characters note themselves and their
 * positions, and Json reads it all without changing it. Characters are keyed by owner id, so
 * repeated notes update one entry.
 */
#include "game/arena/arena_report.h"

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

namespace {
struct Character {
    bool mine = false;
    EnumWeapon weapon = EnumWeapon::DefaultWeapon;
    EnumGrenade grenade = EnumGrenade::DefaultGrenade;
    bool dressed = false;
    std::deque<std::array<double, 3>> trace;
};
struct Report {
    // Raised by the Note methods, so a run that never reached the arena can be told from one with
    // empty results.
    bool used = false;
    std::vector<std::string> popUps;
    bool settingsShown = false;
    std::string room;
    std::map<std::string, Character> characters;
};
Report& report() {
    static Report r;
    return r;
}
// Rounds to three decimals to keep the traces short: 1.23456 becomes 1.235.
double Milli(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

void ArenaReport::NotePopUp(const std::string& text) {
    report().used = true;
    report().popUps.push_back(text);
}

void ArenaReport::NoteSettingsShown() {
    report().used = true;
    report().settingsShown = true;
}

void ArenaReport::NoteRoom(const std::string& roomName) {
    report().used = true;
    report().room = roomName;
}

void ArenaReport::NoteCharacter(const std::string& ownerUserId, bool mine, EnumWeapon weapon, EnumGrenade grenade,
                                bool dressed) {
    report().used = true;
    // Creates the entry on first sight; later calls overwrite the gear and look but keep the
    // trace.
    Character& c = report().characters[ownerUserId];
    c.mine = mine;
    c.weapon = weapon;
    c.grenade = grenade;
    c.dressed = dressed;
}

void ArenaReport::Sample(const std::string& ownerUserId, double time, float x, float y) {
    auto& trace = report().characters[ownerUserId].trace;
    trace.push_back({time, x, y});
    // Keeps the newest samples: the 1201st pushes out the first.
    if (trace.size() > MaxTraceSamples) trace.pop_front();
}

bool ArenaReport::Used() { return report().used; }

bool ArenaReport::SettingsShown() { return report().settingsShown; }

nlohmann::ordered_json ArenaReport::Json() {
    const Report& r = report();
    nlohmann::ordered_json out;
    out["room"] = r.room;
    out["popups"] = r.popUps;
    out["settingsShown"] = r.settingsShown;
    nlohmann::ordered_json characters = nlohmann::ordered_json::array();
    // The map is sorted by owner id, so the order of the output does not depend on who joined
    // first.
    for (const auto& [owner, c] : r.characters) {
        nlohmann::ordered_json trace = nlohmann::ordered_json::array();
        for (const auto& [t, x, y] : c.trace) trace.push_back({Milli(t), Milli(x), Milli(y)});
        characters.push_back({{"owner", owner},
                              {"mine", c.mine},
                              {"weapon", ToString(c.weapon)},
                              {"grenade", ToString(c.grenade)},
                              {"dressed", c.dressed},
                              {"trace", std::move(trace)}});
    }
    out["characters"] = std::move(characters);
    return out;
}

void ArenaReport::ResetForTests() { report() = Report{}; }
