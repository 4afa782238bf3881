/*
 * Keeps a list of reset callbacks, one entry per owner, and runs them when a stage or the arena is
 * entered or a test begins.
 */
#include "game/app/stage_scope_manager.h"

#include <algorithm>
#include <vector>

namespace {
struct Reset {
    std::string owner;
    std::function<void()> onStageEnter;
    std::function<void()> forTests;
    bool inArena;
};

std::vector<Reset>& Resets() {
    static std::vector<Reset> resets;
    return resets;
}
}  // namespace

void StageScopeManager::Add(const std::string& owner, std::function<void()> onStageEnter,
                            std::function<void()> forTests, bool inArena) {
    auto& resets = Resets();
    auto found = std::find_if(resets.begin(), resets.end(), [&](const Reset& r) { return r.owner == owner; });
    Reset reset{owner, std::move(onStageEnter), std::move(forTests), inArena};
    // Replacing in place keeps the owner's position, so the running order does not change.
    if (found != resets.end()) {
        *found = std::move(reset);
    } else {
        resets.push_back(std::move(reset));
    }
}

void StageScopeManager::EnterStage() {
    // A reset must not call Add: growing the vector would invalidate this loop.
    for (const auto& reset : Resets()) {
        if (reset.onStageEnter) reset.onStageEnter();
    }
}

void StageScopeManager::EnterArena() {
    for (const auto& reset : Resets()) {
        if (reset.inArena && reset.onStageEnter) reset.onStageEnter();
    }
}

void StageScopeManager::ResetForTests() {
    for (const auto& reset : Resets()) {
        if (reset.forTests) {
            // Runs instead of onStageEnter, not as well as it, so forTests must cover the stage
            // reset too.
            reset.forTests();
        } else if (reset.onStageEnter) {
            reset.onStageEnter();
        }
    }
}
