// The game run as a player runs it, headless: a recorded run of stage 1-1 replayed through
// the executable.
#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/player/input_recording.h"
#include "tests/e2e/game_process.h"

namespace {

namespace fs = std::filesystem;

// Feeds input recordings to the game executable and judges each run by its exit status and
// summary. The recording kept with the assets must still win its stage and must give the same
// result twice, while a broken one must make the run fail. Each run within a test has its own save
// name, so neither of two compared runs starts from the other's save.
const std::string kRecording = std::string(QUILLFIRE_TEST_SOURCE_DIR) + "/assets/replays/w1s1.txt";

using ReplayTest = GameProcessTest;

TEST_F(ReplayTest, TheRecordedRunReachesTheGoal) {
    const InputRecordingModel recording = InputRecordingModel::Load(kRecording);
    // A recording without an end is rejected before a run is spent on it.
    ASSERT_TRUE(recording.end.has_value());
    const Run run = game("--world 1 --stage 1 --replay '" + kRecording + "' --summary", "goal");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json s = summary(run);
    EXPECT_EQ(s.value("scene", ""), "GameScene");
    EXPECT_EQ(s.value("world", 0), 1);
    EXPECT_EQ(s.value("stage", 0), 1);
    ASSERT_TRUE(s.contains("player") && s["player"].is_object()) << run.lastLine;
    // Stage 1-1 has no boss: only its goal wins it. The goal marker stands at x = 352.5.
    EXPECT_EQ(s.value("result", ""), "success") << "stage 1-1 or the soldier changed: record the run again "
                                                   "(--autoplay --record assets/replays/w1s1.txt)";
    // The bound is 2.5 short of the marker at 352.5, so the soldier need not stand exactly on it.
    EXPECT_GE(s["player"].value("x", 0.0), 350.0);
    EXPECT_GT(s.value("gameSeconds", 0.0), 30.0);
    for (const char* key : {"frames", "gameSeconds", "worldHash"}) EXPECT_TRUE(s.contains(key)) << key;
}

TEST_F(ReplayTest, TheSameRecordingAndSeedGiveTheSameWorld) {
    const std::string arguments = "--replay '" + kRecording + "' --summary";
    const Run first = game(arguments, "first");
    const Run second = game(arguments, "second");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    // Two empty hashes would be equal too, so the comparison below needs this check first.
    EXPECT_FALSE(summary(first).value("worldHash", "").empty());
    // The whole last line is compared, so any difference in it fails the test, not only one in the
    // hash.
    EXPECT_EQ(first.lastLine, second.lastLine);
}

TEST_F(ReplayTest, ABrokenRecordingStopsTheRunWithAnError) {
    const fs::path bad = root() / "bad.txt";
    {
        FILE* f = ::fopen(bad.c_str(), "w");
        ASSERT_NE(f, nullptr);
        ::fputs("quillfire-input 1\n10 Dance\n", f);
        ::fclose(f);
    }
    // The inner block has closed the file by now, so its text is written out before the game reads
    // it.
    const Run run = game("--replay '" + bad.string() + "' --summary", "bad");
    EXPECT_NE(run.status, 0);
}

}  // namespace
