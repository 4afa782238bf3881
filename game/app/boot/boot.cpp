#include "game/app/boot/boot.h"

#include <optional>

#include "engine/app/application.h"
#include "engine/platform/log.h"
#include "game/app/app_launcher.h"
#include "game/app/boot/game_components.h"
#include "game/app/boot/run_summary.h"
#include "game/app/boot/stage_run.h"
#include "game/app/boot/ui_script_runner.h"
#include "game/app/constants_manager.h"

std::unique_ptr<engine::Application> BootGame(GameCommandLine& options, bool seedGiven) {
    std::optional<UiScript> script;
    if (!options.uiScript.empty()) {
        try {
            script = UiScript::Load(options.uiScript);
        } catch (const UiScriptError& e) {
            engine::Log::error(e.what());
            return nullptr;
        }
    }
    if (!PrepareStageRun(options, seedGiven)) return nullptr;
    if (options.app.scene.empty()) options.app.scene = ConstantsManager::TitleScene;
    AppLauncher::SetCommandLineDebug(options.debug);
    auto app = std::make_unique<engine::Application>(options.app);
    RegisterGameComponents();
    StartRunSummary();
    StartStageRun(*app, options);
    if (script) StartUiScript(*app, std::move(*script));
    return app;
}
