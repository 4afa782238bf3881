// The run's command line refuses values that could not work while it is parsed, with the
// option named and exit status 2, before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/boot/command_line.h"
#include "support/temp_folder.h"

namespace {

// Gives each test a folder of prepared files and a parse() that sends words through the game's own
// option setup, keeping just the status and the error text.
class CommandLineTest : public ::testing::Test {
protected:
    // cut.txt is whole.txt without its end line, and nowhere.txt is complete but names world 9, so
    // each bad replay has one thing wrong with it.
    void SetUp() override {
        write("whole.txt", "quillfire-input 1\nworld 1\nstage 2\nseed 7\n3 JumpDown\nend 40\n");
        write("cut.txt", "quillfire-input 1\nworld 1\nstage 2\nseed 7\n3 JumpDown\n");
        write("nowhere.txt", "quillfire-input 1\nworld 9\nstage 1\nseed 7\nend 40\n");
        std::filesystem::create_directories(folder_.path() / "folder");
    }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a parse reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_.path() / name) << text; }
    std::string at(const std::string& name) const { return (folder_.path() / name).string(); }

    struct Parsed {
        // Empty when the run may go on; otherwise the exit status the program should end with.
        std::optional<int> status;
        std::string errors;
    };
    Parsed parse(std::vector<std::string> words) {
        // Puts the program name in the place of argv[0]. It must come before the pointers are
        // collected, since an insertion can move the strings they point into.
        words.insert(words.begin(), "quillfire");
        std::vector<const char*> argv;
        for (const auto& word : words) argv.push_back(word.c_str());
        CLI::App cli{"Quillfire"};
        GameCommandLine options;
        AddRunOptions(cli, options);
        std::ostringstream out, err;
        Parsed parsed;
        parsed.status = ParseCommandLine(cli, static_cast<int>(argv.size()), argv.data(), out, err);
        parsed.errors = err.str();
        return parsed;
    }

    TempFolder folder_{"quillfire_command_line"};
};

// Each case must be refused with an error that names the option; where `mentions` has a second
// text, that pins down the bad value or the reason, so a refusal on other grounds does not pass.
TEST_F(CommandLineTest, ValuesThatCannotWorkAreRefusedWhileParsing) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<std::string> mentions;
    };
    // The folder "gone" is never created, so paths below it stand for a missing file or a missing
    // parent folder.
    const std::vector<Case> cases = {
        {"frames -5", {"--frames", "-5"}, {"--frames", "-5"}},
        {"frames as text", {"--frames", "many"}, {"--frames"}},
        {"stage 9", {"--world", "1", "--stage", "9"}, {"--stage", "9"}},
        {"stage 0", {"--stage", "0"}, {"--stage"}},
        {"world 4", {"--world", "4"}, {"--world", "4"}},
        {"cut replay", {"--replay", at("cut.txt")}, {"--replay", "no end line"}},
        {"replay of a stage that does not exist", {"--replay", at("nowhere.txt")}, {"--replay", "stage 9-1 does not exist"}},
        {"replay that is a folder", {"--replay", at("folder")}, {"--replay", "is not a file"}},
        {"missing replay", {"--replay", at("gone.txt")}, {"--replay", "is not a file"}},
        {"record into a missing folder", {"--record", at("gone/run.txt")}, {"--record", "does not exist"}},
        {"record onto a folder", {"--record", at("folder")}, {"--record", "is not a regular file"}},
        {"screenshot into a missing folder", {"--screenshot", at("gone/last.png")}, {"--screenshot", "does not exist"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.status, std::optional<int>(CommandLineRefused));
        for (const auto& m : c.mentions) EXPECT_NE(parsed.errors.find(m), std::string::npos) << parsed.errors;
    }
}

TEST_F(CommandLineTest, ValuesThatWorkGoOnToTheRunAndLeaveNothingBehind) {
    // The last case records onto a file that already exists, which is accepted, while recording
    // onto a folder is refused above. Likewise 0 frames is accepted and -5 is not.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"},
        {"--world", "3", "--stage", "5"},
        {"--replay", at("whole.txt")},
        {"--record", at("run.txt"), "--screenshot", at("last.png")},
        {"--record", at("whole.txt")},
    };
    for (const auto& words : cases) {
        // Every case has at least an option and its value, so words[1] exists.
        SCOPED_TRACE(words.front() + " " + words[1]);
        const Parsed parsed = parse(words);
        EXPECT_EQ(parsed.status, std::nullopt) << parsed.errors;
    }
    // run.txt and last.png were accepted as outputs but must not have been created: just the four
    // entries made by SetUp may remain. They are sorted because a directory is listed in no fixed
    // order.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cut.txt", "folder", "nowhere.txt", "whole.txt"}))
        << "checking an output file writes nothing";
}

TEST_F(CommandLineTest, HelpEndsTheProgramWithoutAnError) {
    const Parsed parsed = parse({"--help"});
    // Status 0 differs from an empty status: the program ends here too, but as a success, and
    // nothing goes to the error stream.
    EXPECT_EQ(parsed.status, std::optional<int>(0));
    EXPECT_EQ(parsed.errors, "");
}

}  // namespace
