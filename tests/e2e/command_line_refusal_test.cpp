// The executable refuses a command line that could not work before it runs anything: exit
// status 2, the option named, no save made.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// Each case starts the program with usable folders and one bad option, so the refusal can come
// from that option alone.
TEST(CommandLineRefusal, BadValuesEndTheProgramWithStatusTwoBeforeTheRun) {
    TempFolder folder("quillfire_refusal");
    const auto data = folder.path() / "data";
    std::filesystem::create_directories(data);
    // A header and one input line with no end line after them, as if the recording had been cut
    // off.
    std::ofstream(folder.path() / "cut.txt") << "quillfire-input 1\nworld 1\nstage 1\nseed 1\n0 MoveRightDown\n";
    struct Case {
        const char* name;
        std::string arguments;
        const char* says;
    };
    // The folder "gone" is not created, so the record path has no parent to be written in.
    const std::vector<Case> cases = {
        {"frames -5", "--frames -5", "--frames: Value -5 not in range"},
        {"stage 9", "--world 1 --stage 9", "--stage: Value 9 not in range 1 to 5"},
        {"cut replay", "--replay '" + (folder.path() / "cut.txt").string() + "'", "no end line"},
        {"unwritable record path", "--record '" + (folder.path() / "gone" / "run.txt").string() + "'",
         "--record: the folder"},
        {"replay that is a folder", "--replay '" + folder.path().string() + "'", "is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = std::string("'") + QUILLFIRE_GAME_EXE + "' --headless --assets-dir '" +
                                    QUILLFIRE_TEST_ASSETS_DIR + "' --data-dir '" + data.string() + "' --config-dir '" +
                                    data.string() + "' " + c.arguments + " 2>&1";
        FILE* out = ::popen(command.c_str(), "r");
        // Reading from a null stream would crash the test, so this ends it, remaining cases
        // included.
        ASSERT_NE(out, nullptr);
        std::string output;
        char buffer[4096];
        while (::fgets(buffer, sizeof buffer, out)) output += buffer;
        const int raw = ::pclose(out);
        // The exit status has a meaning only after a normal exit, so this must be checked before
        // WEXITSTATUS is used.
        ASSERT_TRUE(WIFEXITED(raw)) << output;
        EXPECT_EQ(WEXITSTATUS(raw), 2) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(output.find("Scene loaded"), std::string::npos) << "nothing ran: " << output;
        // The name is appended without a separator: for the folder ".../data" the save would be
        // ".../dataQuillfire.dat", beside the folder and not in it.
        EXPECT_FALSE(std::filesystem::exists(data.string() + "Quillfire.dat")) << "no save was made";
    }
}

}  // namespace
