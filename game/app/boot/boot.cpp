#include "game/app/boot/boot.h"

#include "engine/app/application.h"
#include "engine/app/sdl_platform.h"
#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "game/app/app_launcher.h"
#include "game/app/boot/arena_run.h"
#include "game/app/boot/game_components.h"
#include "game/app/boot/stage_run.h"
#include "game/app/constants_manager.h"

std::unique_ptr<engine::Application> BootGame(GameCommandLine& options, bool seedGiven) {
    engine::ApplicationInfo::setName("Quillfire", "quillfire");
    if (!PrepareStageRun(options, seedGiven) || !PrepareArenaRun(options)) return nullptr;
    if (options.app.scene.empty()) options.app.scene = ConstantsManager::TitleScene;
    AppLauncher::SetCommandLineDebug(options.debug);
    auto app = std::make_unique<engine::Application>(options.app);
    RegisterGameComponents();
    StartStageRun(*app, options);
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
    return status;
}
