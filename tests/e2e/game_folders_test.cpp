/*
 * Starts the real game for 30 headless frames under a controlled environment and checks where its
 * files land. One case sets the XDG variables, the other removes them so that the paths under HOME
 * apply. The folders are not made beforehand, so the game has to create them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The game started without --data-dir or --config-dir keeps its save, database and
// preferences where earlier versions kept them, so a player's stored save is found again.
TEST(GameFolders, DefaultDataAndConfigDirectoriesAreNamedQuillfire) {
    const TempFolder folder("quillfire_folders");
    const fs::path root = folder.path();
    struct Case {
        const char* what;
        std::string environment;
        fs::path data;
        fs::path config;
    };
    const Case cases[] = {
        {"XDG directories", "XDG_DATA_HOME='" + (root / "xdg-data").string() + "' XDG_CONFIG_HOME='" + (root / "xdg-config").string() + "'",
         root / "xdg-data" / "quillfire", root / "xdg-config" / "quillfire"},
        {"home fallbacks", "-u XDG_DATA_HOME -u XDG_CONFIG_HOME", root / "home" / ".local" / "share" / "quillfire",
         root / "home" / ".config" / "quillfire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // HOME points into the temporary folder in both cases, which keeps the run off the user's
        // own files. `c.environment` comes first because env takes its -u options before any
        // assignment.
        const std::string command = "env " + c.environment + " HOME='" + (root / "home").string() + "' '" + QUILLFIRE_GAME_EXE +
                                    "' --headless --frames 30 --assets-dir '" + QUILLFIRE_TEST_ASSETS_DIR + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Plain string joining gives ".../quillfireQuillfire.dat", whereas the database below is
        // inside the directory.
        EXPECT_TRUE(fs::is_regular_file(c.data.string() + "Quillfire.dat")) << "the save sits beside the data directory";
        EXPECT_TRUE(fs::is_regular_file(c.data / "QuillfireDB.db"));
        EXPECT_TRUE(fs::is_directory(c.config));
    }
}

}  // namespace
