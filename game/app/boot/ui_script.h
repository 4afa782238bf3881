#pragma once
#include <stdexcept>
#include <string>
#include <vector>

// A script that drives the game's screens the way a player would, one line at a time (the
// grammar is in README.md, "Driving the screens from a script"):
//
//   click PATH                 taps the button at the entity path
//   key NAME                   presses and lets go of a key ("Return", "Escape", "Space", ...)
//   wait FRAMES                lets frames pass
//   wait-scene NAME [FRAMES]   until the scene is in and no scene change is under way
//   wait-widget PATH [FRAMES]  until the widget is shown (a button: until a tap reaches it)
//   expect PATH TEXT           the text widget at PATH (or the first one below it) reads TEXT
//
// Words are separated by spaces; a word with spaces is written in double quotes, with a
// backslash before a quote or backslash inside. A '#' starts a comment; blank lines are skipped.
struct UiScriptLine {
    enum class Command { Click, Key, Wait, WaitScene, WaitWidget, Expect };

    int number = 0;     // in the file, from 1
    std::string text;   // as written, for messages
    Command command = Command::Wait;
    std::string target;  // the path, scene name or key name
    std::string expected;  // expect: the text
    int frames = 0;      // wait: how many; wait-scene and wait-widget: the most to wait
    int scancode = 0;    // key: where the key sits on the keyboard
    int keyCode = 0;     // key: what it types
};

// A line the script cannot be read past: names the file and line.
class UiScriptError : public std::runtime_error {
public:
    explicit UiScriptError(const std::string& what) : std::runtime_error(what) {}
};

struct UiScript {
    // How long wait-scene and wait-widget wait when the line gives no limit: ten minutes of
    // game time at the fixed step.
    static constexpr int DefaultWaitLimit = 36000;

    std::string name;
    std::vector<UiScriptLine> lines;

    // Throws UiScriptError for an unknown command, a missing or extra word, a number that is
    // no whole positive number, or a key the devices do not have.
    static UiScript Parse(const std::string& text, const std::string& name);
    // Parse of the file's text; UiScriptError when it cannot be read.
    static UiScript Load(const std::string& path);
};
