#include <CLI/CLI.hpp>

#include "engine/app/application.h"
#include "engine/scene/scene_manager.h"
#include "game/app/boot/boot.h"
#include "game/app/boot/command_line.h"
#include "tools/sandbox/sandbox_components.h"
#include "tools/showcase/look_test_components.h"
#include "tools/showcase/menu_showcase_components.h"

// The game booted as usual, with the showcase scenes and their components added.
// `quillfire-showcase [--scene LookTest|Sandbox|Armory] [the game's run options]`
int main(int argc, char** argv) {
    CLI::App cli{"Quillfire showcase"};
    GameCommandLine options;
    AddRunOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);
    if (options.app.scene.empty()) options.app.scene = "LookTest";

    std::unique_ptr<engine::Application> booted = BootGame(options, cli.count("--seed") > 0);
    if (!booted) return 1;
    RegisterLookTestComponents();
    RegisterMenuShowcaseComponents();
    sandbox::registerSandboxComponents();
    engine::SceneManager::addSceneFolder(QUILLFIRE_SHOWCASE_SCENES_DIR);
    return RunGame(*booted, options);
}
