/*
 * Parses the command line, then runs the application and returns its result as the exit code.
 */
#include <CLI/CLI.hpp>

#include "engine/app/application.h"
#include "engine/platform/application_info.h"
#include "game/app/command_line.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quillfire"};
    cli.set_version_flag("--version", engine::ApplicationInfo::version());
    GameCommandLine options;
    AddRunOptions(cli, options);
    // This macro returns from main on a parse error, --help or --version, so no application is
    // built then.
    CLI11_PARSE(cli, argc, argv);

    if (options.app.scene.empty()) options.app.scene = "Sandbox";
    engine::Application app(options.app);
    return app.run();
}
