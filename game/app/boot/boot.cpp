#include "game/app/boot/boot.h"

#include "engine/app/application.h"
#include "game/app/app_launcher.h"
#include "game/app/boot/game_components.h"
#include "game/app/boot/stage_run.h"
#include "game/app/constants_manager.h"

std::unique_ptr<engine::Application> BootGame(GameCommandLine& options, bool seedGiven) {
    if (!PrepareStageRun(options, seedGiven)) return nullptr;
    if (options.app.scene.empty()) options.app.scene = ConstantsManager::TitleScene;
    AppLauncher::SetCommandLineDebug(options.debug);
    auto app = std::make_unique<engine::Application>(options.app);
    RegisterGameComponents();
    StartStageRun(*app, options);
    return app;
}
