/*
 * Takes the program from its command line to its exit code. A parse status, a save command or the
 * content check ends the run before the save data is locked; otherwise the game boots and runs
 * under that lock.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/platform/application_info.h"
#include "engine/platform/paths.h"
#include "game/app/boot/boot.h"
#include "game/app/boot/command_line.h"
#include "game/app/boot/content_check.h"
#include "game/persistence/save_commands.h"
#include "game/persistence/save_data_lock.h"

int main(int argc, char** argv) {
    engine::ApplicationInfo::setName("Quillfire", "quillfire");
    CLI::App cli{"Quillfire"};
    cli.set_version_flag("--version", engine::ApplicationInfo::version());
    GameCommandLine options;
    AddRunOptions(cli, options);
    AddSaveCommands(cli);

    // Filled by the callback during parsing; empty means the subcommand was not given.
    std::optional<int> checkStatus;
    CLI::App* check = cli.add_subcommand("check-content", "Check every scene, template and the balance database");
    check->callback([&] {
        if (!options.app.assetsDir.empty()) engine::Paths::setAssetsPath(options.app.assetsDir);
        checkStatus = RunCheckContent(std::cout);
    });

    if (auto status = ParseCommandLine(cli, argc, argv)) return *status;
    if (auto status = SaveCommandExitCode()) return *status;
    if (checkStatus) return *checkStatus;
    // Declared before the application, so it is destroyed after it.
    const auto saveDataLock = SaveDataLock::Take(options.app.dataDir, std::cerr);
    if (!saveDataLock) return 1;

    std::unique_ptr<engine::Application> booted = BootGame(options, cli.count("--seed") > 0);
    if (!booted) return 1;
    return RunGame(*booted, options);
}
