#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/app/application.h"
#include "engine/app/sdl_platform.h"
#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/renderer.h"
#include "game/app/app_launcher.h"
#include "game/app/boot/command_line.h"
#include "game/app/boot/content_check.h"
#include "game/app/boot/game_components.h"
#include "game/app/boot/stage_run.h"
#include "game/persistence/save_commands.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quillfire"};
    cli.set_version_flag("--version", engine::ApplicationInfo::version());
    GameCommandLine options;
    AddRunOptions(cli, options);
    AddSaveCommands(cli);

    std::optional<int> checkStatus;
    CLI::App* check = cli.add_subcommand("check-content", "Check every scene, template and the balance database");
    check->callback([&] {
        if (!options.app.assetsDir.empty()) engine::Paths::setAssetsPath(options.app.assetsDir);
        checkStatus = RunCheckContent(std::cout);
    });

    if (auto status = ParseCommandLine(cli, argc, argv)) return *status;
    if (auto status = SaveCommandExitCode()) return *status;
    if (checkStatus) return *checkStatus;

    if (!PrepareStageRun(options, cli.count("--seed") > 0)) return 1;
    if (options.app.scene.empty()) options.app.scene = "TitleScene";
    AppLauncher::SetCommandLineDebug(options.debug);
    engine::Application app(options.app);
    RegisterGameComponents();
    StartStageRun(app, options);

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
    if (status == 0 && !options.screenshot.empty()) {
        engine::Renderer& renderer = window ? window->renderer() : *offscreen;
        renderer.render();
        if (!renderer.savePng(options.screenshot)) status = 1;
    }
    if (!FinishStageRun(app, options) && status == 0) status = 1;
    return status;
}
