/*
 * Keeps one program-wide list of layer names, where a name's position is its drawing order,
 * together with the unknown names already warned about. "Default" is in the list at all times,
 * which index() relies on for its fallback.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <set>

#include "engine/platform/log.h"

namespace engine {
namespace {
const std::vector<std::string> kDefaultLayers = {"Background", "Default", "Foreground", "UI"};
struct State {
    std::vector<std::string> names = kDefaultLayers;
    std::set<std::string> reported;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

const std::vector<std::string>& SortingLayers::names() { return state().names; }

void SortingLayers::setNames(std::vector<std::string> names) {
    // A list of "A", "B" becomes "Default", "A", "B", which puts the added layer at the very back.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    state().names = std::move(names);
    // A name that was unknown before is looked at afresh, and warned about again if still missing.
    state().reported.clear();
}

int SortingLayers::index(const std::string& name) {
    const auto& names = state().names;
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    if (state().reported.insert(name).second) Log::warning("Unknown sorting layer '" + name + "', drawn in Default");
    return static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
}

bool SortingLayers::has(const std::string& name) {
    const auto& names = state().names;
    return std::find(names.begin(), names.end(), name) != names.end();
}

void SortingLayers::reset() { state() = State{}; }

}  // namespace engine
