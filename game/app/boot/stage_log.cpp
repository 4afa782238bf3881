/*
 * Keeps a list of how the stage and tutorial attempts of a run ended. Start empties the list and
 * then listens for loaded scenes and frame ends. A stage scene opens an attempt, another scene
 * drops it, and each frame end asks StageResultName whether the open attempt is over. One shared
 * watch holds both the list and the attempt, and Json returns a copy of the list.
 */
#include "game/app/boot/stage_log.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/app/boot/run_summary.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/combat/health_manager.h"
#include "game/combat/lives_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"

namespace {

// What is noted when the scene loads, for the entry written at the end. The gold stays 0 when it
// cannot be read.
struct Attempt {
    std::string scene;
    int world = 0;
    int stage = 0;
    int goldBefore = 0;
    double startedAt = 0.0;
};

class StageLogWatch : public engine::IFrameListener {
public:
    void clear() {
        _ends.clear();
        _attempt.reset();
        _recorded = false;
    }

    void begin(const std::string& scene) {
        Attempt attempt;
        attempt.scene = scene;
        attempt.world = GameManager::GetCurrentWorld();
        attempt.stage = GameManager::GetCurrentStage();
        try {
            attempt.goldBefore = GoldManager::GetGold();
        } catch (const std::exception& e) {
            engine::Log::warning(std::string("Gold unreadable at the stage start: ") + e.what());
        }
        attempt.startedAt = engine::Time::time();
        _attempt = attempt;
        // Loading a stage scene again is a new attempt, which may record an end of its own.
        _recorded = false;
    }

    // Out of the stage scenes: nothing is being played.
    void end() { _attempt.reset(); }

    void onFrameEnd() override {
        if (!_attempt) return;
        const std::string result = StageResultName();
        if (result == "none") {
            _recorded = false;  // still played, or played on after a revival
            return;
        }
        // StageResultName can say "success" before the results are stored, so a win waits for
        // them; a loss counts at once.
        const bool over = (result == "success" && GameOverManager::IsResultsStored()) || result == "fail";
        if (!over || _recorded) return;
        // The result stays the same in the frames that follow; this flag keeps it to one entry.
        _recorded = true;
        nlohmann::ordered_json end;
        end["scene"] = _attempt->scene;
        end["world"] = _attempt->world;
        end["stage"] = _attempt->stage;
        end["result"] = result;
        end["stars"] = result == "success" ? LevelRewardManager::GetStageStars() : 0;
        end["kills"] = LevelRewardManager::GetEnemyCount();
        end["rescues"] = LevelRewardManager::GetPrisonerCount();
        end["coins"] = LevelRewardManager::GetGoldCount();
        end["goldBefore"] = _attempt->goldBefore;
        try {
            end["goldAfter"] = GoldManager::GetGold();
        } catch (const std::exception&) {
            end["goldAfter"] = nullptr;
        }
        end["lives"] = LivesManager::GetLife();
        end["health"] = HealthManager::GetHealth();
        // Counted from the scene's load: started at 12.5 and over at 75.25 gives 62.75.
        end["gameSeconds"] = std::round((engine::Time::time() - _attempt->startedAt) * 1000.0) / 1000.0;
        _ends.push_back(std::move(end));
    }

    nlohmann::ordered_json json() const {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& end : _ends) list.push_back(end);
        return list;
    }

private:
    std::vector<nlohmann::ordered_json> _ends;
    std::optional<Attempt> _attempt;
    bool _recorded = false;
};

// A function static, so the pointer given to the runtime as frame listener stays valid while the
// game runs.
StageLogWatch& watch() {
    static StageLogWatch log;
    return log;
}

bool IsStageScene(const std::string& name) {
    return name == ConstantsManager::GameScene || name == ConstantsManager::TutorialScene;
}
}  // namespace

void StageLog::Start(engine::Runtime& runtime) {
    watch().clear();
    runtime.scenes().addLoadedListener([](const std::string& name) {
        if (IsStageScene(name)) watch().begin(name);
        else watch().end();
    });
    runtime.addFrameListener(&watch());
}

nlohmann::ordered_json StageLog::Json() { return watch().json(); }
