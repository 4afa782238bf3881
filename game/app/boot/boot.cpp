#include "game/app/boot/boot.h"

#include <optional>

#include "engine/app/application.h"
#include "engine/app/sdl_platform.h"
#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "game/app/app_launcher.h"
#include "game/app/boot/arena_run.h"
#include "game/app/boot/game_components.h"
#include "game/app/boot/run_summary.h"
#include "game/app/boot/stage_run.h"
#include "game/app/boot/ui_script_runner.h"
#include "game/app/constants_manager.h"
#include "game/app/boot/embedded_backend.h"
#include "game/menus/debug_component.h"
#include "game/online/backend_manager.h"
#include "game/online/social_network.h"

bool ConfigureOnlineServices(const GameCommandLine& options) {
    if (options.backend.empty()) {
        BackendManager::SetAddress(ConstantsManager::BackendUrl);
        BackendManager::SetStartWhenAbsent(&StartEmbeddedBackend);
    } else {
        // A backend named on the command line is used as it is, never replaced by one of ours.
        BackendManager::SetStartWhenAbsent(nullptr);
        if (!BackendManager::SetAddress(options.backend)) return false;
    }
    SocialNetworkManager::Set(nullptr);
    SocialNetworkManager::SetAutomaticChoice(options.socialUser);
    return true;
}

std::unique_ptr<engine::Application> BootGame(GameCommandLine& options, bool seedGiven) {
    engine::ApplicationInfo::setName("Quillfire", "quillfire");
    std::optional<UiScript> script;
    if (!options.uiScript.empty()) {
        try {
            script = UiScript::Load(options.uiScript);
        } catch (const UiScriptError& e) {
            engine::Log::error(e.what());
            return nullptr;
        }
    }
    if (!PrepareStageRun(options, seedGiven) || !PrepareArenaRun(options)) return nullptr;
    if (options.app.scene.empty()) options.app.scene = ConstantsManager::TitleScene;
    AppLauncher::SetCommandLineDebug(options.debug);
    if (!ConfigureOnlineServices(options)) return nullptr;
    auto app = std::make_unique<engine::Application>(options.app);
    RegisterGameComponents();
    StartRunSummary();
    // The debug panel exists only in debug runs.
    if (options.debug) DebugComponent::Create();
    StartStageRun(*app, options);
    if (script) StartUiScript(*app, std::move(*script));
    StartArenaRun(*app, options);
    return app;
}

int RunGame(engine::Application& app, const GameCommandLine& options) {
    // A window unless headless; headless runs draw only when a screenshot is asked for.
    engine::SdlPlatform* window = nullptr;
    std::unique_ptr<engine::Renderer> offscreen;
    try {
        if (!options.app.headless) {
            auto platform = std::make_unique<engine::SdlPlatform>(app.runtime());
            window = platform.get();
            app.setPlatform(std::move(platform));
        } else if (!options.screenshot.empty()) {
            offscreen = engine::Renderer::createOffscreen();
            offscreen->attach(app.runtime(), false);
        }
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
        return 1;
    }

    int status = app.run();
    FinishArenaRun();
    if (status == 0 && !options.screenshot.empty()) {
        engine::Renderer& renderer = window ? window->renderer() : *offscreen;
        renderer.render();
        if (!renderer.savePng(options.screenshot)) status = 1;
    }
    if (!FinishStageRun(app, options) && status == 0) status = 1;
    // A script that failed, or that the run ended before it was done.
    if (const auto script = UiScriptResult(); script && script->result != UiScriptOutcome::Result::Done) {
        if (script->result == UiScriptOutcome::Result::Running) {
            engine::Log::error("UI script " + options.uiScript + " unfinished at line " + std::to_string(script->line));
        }
        if (status == 0) status = 2;
    }
    return status;
}
