// Reading the scripts that drive the screens: the commands with their words, and the line of
// anything that cannot be read.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "game/app/boot/ui_script.h"

namespace {

using Command = UiScriptLine::Command;

// One script holds every command along with the awkward input: a comment line, a blank line, a
// trailing comment, a Windows line ending and escaped quotes.
TEST(UiScriptParse, ReadsEveryCommandWithItsWords) {
    const UiScript script = UiScript::Parse(
        "# from the title into the tutorial\n"
        "\n"
        "wait-scene TitleScene\n"
        "click \"Title/Terms/AgreeButton\"   # the terms first\n"
        "key Return\n"
        "wait 30\n"
        "wait-widget \"End Screen/MissionSuccess/MainMenuButton\" 600\n"
        "wait-scene MenuScene 900\r\n"
        "expect \"Canvas/TopBar/Gold/Text\" \"1 \\\"gold\\\" \\\\ more\"\n",
        "flow.txt");
    // Nine lines give seven commands, since the comment and the blank line produce none. The check
    // stops the test here because the lines are indexed below.
    ASSERT_EQ(script.lines.size(), 7u);
    struct Want {
        int number;
        Command command;
        std::string target;
        int frames;
    };
    const std::vector<Want> want = {
        {3, Command::WaitScene, "TitleScene", UiScript::DefaultWaitLimit},
        {4, Command::Click, "Title/Terms/AgreeButton", 0},
        {5, Command::Key, "Return", 0},
        {6, Command::Wait, "", 30},
        {7, Command::WaitWidget, "End Screen/MissionSuccess/MainMenuButton", 600},
        {8, Command::WaitScene, "MenuScene", 900},
        {9, Command::Expect, "Canvas/TopBar/Gold/Text", 0},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(script.lines[i].text);
        EXPECT_EQ(script.lines[i].number, want[i].number);
        EXPECT_EQ(script.lines[i].command, want[i].command);
        EXPECT_EQ(script.lines[i].target, want[i].target);
        EXPECT_EQ(script.lines[i].frames, want[i].frames);
    }
    EXPECT_EQ(script.lines[2].scancode, SDL_SCANCODE_RETURN);
    EXPECT_EQ(script.lines[2].keyCode, SDLK_RETURN);
    // Inside quotes, a backslash before a quote or another backslash gives that character alone.
    EXPECT_EQ(script.lines[6].expected, "1 \"gold\" \\ more");
    // The line's text is kept as written, trailing comment included, although the target leaves
    // the comment out.
    EXPECT_EQ(script.lines[1].text, "click \"Title/Terms/AgreeButton\"   # the terms first");
}

TEST(UiScriptParse, NamesTheLineThatCannotBeRead) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Each problem is a fragment to look for and not the whole message. An unquoted path with a
    // space counts as two words, so it is refused like a missing one.
    const std::vector<Case> cases = {
        {"tap Title/TitleButton", "unknown command \"tap\""},
        {"click", "expected \"click PATH\""},
        {"click Title/Terms AgreeButton", "expected \"click PATH\""},
        {"wait", "expected \"wait FRAMES\""},
        {"wait 0", "\"0\" is no whole number of frames above 0"},
        {"wait -3", "\"-3\" is no whole number"},
        {"wait 3x", "\"3x\" is no whole number"},
        {"wait-scene MenuScene soon", "\"soon\" is no whole number"},
        {"wait-widget", "expected \"wait-widget PATH [FRAMES]\""},
        {"key Hyperdrive", "no key is named \"Hyperdrive\""},
        {"expect Title/TitleButton/Label", "expected \"expect PATH TEXT\""},
        {"expect \"Title/TitleButton/Label\" TAP TO START", "expected \"expect PATH TEXT\""},
        {"click \"Title/Terms", "a quoted word is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            UiScript::Parse(std::string("wait-scene TitleScene\n# then\n") + c.line + "\n", "bad.txt");
            ADD_FAILURE() << "read without complaint";
        } catch (const UiScriptError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file and line.
            EXPECT_EQ(message.rfind("bad.txt line 3: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

// Loading must fail with the same error type as parsing and carry the path, so that a caller needs
// only one handler.
TEST(UiScriptParse, AFileThatCannotBeReadIsNamed) {
    try {
        UiScript::Load("/nonexistent/folder/script.txt");
        ADD_FAILURE() << "loaded";
    } catch (const UiScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/script.txt"), std::string::npos);
    }
}

}  // namespace
