/*
 * Sets up a run that goes to the arena, and ends it by itself under autoplay. PrepareArenaRun
 * checks the relay option and may change the start scene; StartArenaRun then hooks into scene
 * loads to connect from the title and to add the autopilot in the arena. ArenaRunWatch looks at
 * the scene and the dialogs at each frame's end, and FinishArenaRun shuts the multiplayer service
 * down.
 */
#include "game/app/boot/arena_run.h"

#include <optional>

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/app/popup_ok_component.h"
#include "game/app/transition_manager.h"
#include "game/arena/arena_autopilot_component.h"
#include "game/arena/arena_components.h"
#include "game/arena/arena_report.h"
#include "game/arena/multiplayer_component.h"
#include "game/arena/multiplayer_manager.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/relay_multiplayer_service.h"
#include "services/relay/relay_client.h"

namespace {

constexpr const char* ArenaConnectionTemplate = "Multiplayer";

// Searches the root entities in order and returns the first dialog found, or nullptr when there is
// none.
PopUpOkComponent* ShownOkDialog(engine::Runtime& runtime) {
    for (const auto& root : runtime.roots()) {
        if (auto* dialog = root->getComponentInChildren<PopUpOkComponent>()) return dialog;
    }
    return nullptr;
}

// With --autoplay in the arena: answers the lobby's dialogs and ends the run once the lobby has
// sent the player back to the menu or the settings tab.
class ArenaRunWatch : public engine::IFrameListener {
public:
    static constexpr double AnswerAfterSeconds = 0.5;
    static constexpr double SettleSeconds = 1.0;

    void onFrameEnd() override {
        engine::Runtime* runtime = engine::Runtime::currentOrNull();
        engine::Application* app = engine::Application::current();
        if (!runtime || !app) return;
        const double now = engine::Time::unscaledTime();
        const std::string& scene = runtime->scenes().currentSceneName();
        if (scene == ConstantsManager::MultiplayerScene) _wasInArena = true;

        PopUpOkComponent* dialog = ShownOkDialog(*runtime);
        if (!dialog) {
            _dialogSince.reset();
        } else if (!_dialogSince) {
            // A dialog first seen at 10.0 s is answered on the first frame at or after 10.5 s.
            _dialogSince = now;
        } else if (now - *_dialogSince >= AnswerAfterSeconds) {
            engine::Log::info("Autoplay answers the dialog \"" + dialog->Content() + "\" with OK");
            // Cleared before the click, so a dialog still there on the next frame gets a fresh
            // wait.
            _dialogSince.reset();
            _answered = true;
            dialog->OnClickOkButton();
        }

        // Being in the menu counts as the end only after the arena was reached or a dialog was
        // answered; otherwise a menu visit on the way in would end the run. An answered dialog
        // covers a run that never got into the arena.
        const bool backInMenu = scene == ConstantsManager::MenuScene && (_wasInArena || _answered) &&
                                !TransitionManager::IsLoading();
        if (!backInMenu && !ArenaReport::SettingsShown()) return;
        // Quitting waits until one second after the end was first noticed.
        if (!_overSince) _overSince = now;
        if (now - *_overSince >= SettleSeconds) app->requestQuit();
    }

private:
    bool _wasInArena = false;
    bool _answered = false;
    std::optional<double> _dialogSince;
    std::optional<double> _overSince;
};

ArenaRunWatch& arenaRunWatch() {
    static ArenaRunWatch watch;
    return watch;
}

}  // namespace

// Returns false only for a malformed relay address. Without the option, the address model's
// defaults are configured. It changes options, so StartArenaRun has to get them afterwards.
bool PrepareArenaRun(GameCommandLine& options) {
    RelayAddressModel address;
    if (!options.relay.empty()) {
        const auto parsed = services::ParseRelayAddress(options.relay);
        if (!parsed) {
            engine::Log::error("--relay takes HOST:PORT (a port from 1 to 65535), not '" + options.relay + "'");
            return false;
        }
        address.host = parsed->first;
        address.port = parsed->second;
        address.startWhenAbsent = false;  // a relay named on the command line is expected to be running
    }
    RelayMultiplayerService::Configure(address);
    // A start in the arena scene becomes an arena run from the title, because the connection is
    // made when the title loads.
    if (options.app.scene == ConstantsManager::MultiplayerScene) {
        options.arena = true;
        options.app.scene = ConstantsManager::TitleScene;
    }
    return true;
}

void StartArenaRun(engine::Application& app, const GameCommandLine& options) {
    engine::Runtime& runtime = app.runtime();
    // Registered for every run, before the check for the arena option.
    RegisterArenaSceneSync(runtime);
    if (!options.arena) return;
    // The flag lives in the listener, so coming back to the title later does not connect a second
    // time.
    runtime.scenes().addLoadedListener([&runtime, started = false](const std::string& name) mutable {
        if (started || name != ConstantsManager::TitleScene) return;
        started = true;
        // The menu carries the connection component; starting at the title, the run brings its own.
        if (!MultiplayerComponent::Instance()) runtime.instantiate(ArenaConnectionTemplate);
        MultiplayerManager::Connect();
    });
    if (!options.autoplay) return;
    // Has no such flag: each load of the arena scene gets a new autopilot entity.
    runtime.scenes().addLoadedListener([&runtime](const std::string& name) {
        if (name != ConstantsManager::MultiplayerScene) return;
        runtime.createEntity("Arena Autopilot")->addComponent<ArenaAutopilotComponent>();
    });
    // The runtime is handed a bare pointer; the watch is a function-local static, so it stays
    // valid after this function returns.
    runtime.addFrameListener(&arenaRunWatch());
}

void FinishArenaRun() { MultiplayerServiceManager::Shutdown(); }
