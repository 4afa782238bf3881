/*
 * Turns the text of a UI script into checked commands before any of it is played. Load reads the
 * file and hands the text to Parse, which cuts each line into words and turns them into one
 * command, with its frame count or key codes already worked out. Trouble in a line is thrown as a
 * UiScriptError that starts with the script's name and the line number, so a single bad line
 * rejects the whole script.
 */
#include "game/app/boot/ui_script.h"

#include <SDL.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The line's words: separated by spaces, in double quotes when they hold spaces, up to a '#'.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' opens a comment only where a word would start: click A#1 keeps it in the path,
        // click A #1 drops it and the rest.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it stands, so \n gives the letter n
                // and no line break. A backslash that ends the line is kept, and the word then
                // fails as not closed.
                if (q == '\\' && i < line.size()) {
                    word += line[i++];
                    continue;
                }
                word += q;
            }
            if (!closed) throw UiScriptError(where + ": a quoted word is not closed");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // An empty pair of quotes still counts as a word, so expect can ask for an empty text.
        words.push_back(std::move(word));
    }
    return words;
}

int Count(const std::string& word, const std::string& where) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Parsing stops at the first character that does not fit, so 12x fails on the end check; a
    // number too large for int fails on the error, and 0 or -5 on the value.
    if (error != std::errc() || end != word.data() + word.size() || value <= 0) {
        throw UiScriptError(where + ": \"" + word + "\" is no whole number of frames above 0");
    }
    return value;
}

// The counts take in the command word itself: 2 to 3 means one argument and one optional.
void Expect(const std::vector<std::string>& words, std::size_t least, std::size_t most, const std::string& usage,
            const std::string& where) {
    if (words.size() < least || words.size() > most) throw UiScriptError(where + ": expected \"" + usage + "\"");
}

UiScriptLine ReadLine(const std::vector<std::string>& words, const std::string& where) {
    UiScriptLine line;
    const std::string& command = words[0];
    if (command == "click") {
        Expect(words, 2, 2, "click PATH", where);
        line.command = UiScriptLine::Command::Click;
        line.target = words[1];
    } else if (command == "key") {
        Expect(words, 2, 2, "key NAME", where);
        line.command = UiScriptLine::Command::Key;
        line.target = words[1];
        const SDL_Scancode code = SDL_GetScancodeFromName(words[1].c_str());
        if (code == SDL_SCANCODE_UNKNOWN) throw UiScriptError(where + ": no key is named \"" + words[1] + "\"");
        line.scancode = static_cast<int>(code);
        // From the standard layout: the devices' own keymap exists only with a window.
        line.keyCode = static_cast<int>(SDL_GetKeyFromName(words[1].c_str()));
    } else if (command == "wait") {
        Expect(words, 2, 2, "wait FRAMES", where);
        line.command = UiScriptLine::Command::Wait;
        line.frames = Count(words[1], where);
    } else if (command == "wait-scene" || command == "wait-widget") {
        const bool scene = command == "wait-scene";
        Expect(words, 2, 3, scene ? "wait-scene NAME [FRAMES]" : "wait-widget PATH [FRAMES]", where);
        line.command = scene ? UiScriptLine::Command::WaitScene : UiScriptLine::Command::WaitWidget;
        line.target = words[1];
        line.frames = words.size() == 3 ? Count(words[2], where) : UiScript::DefaultWaitLimit;
    } else if (command == "expect") {
        Expect(words, 3, 3, "expect PATH TEXT", where);
        line.command = UiScriptLine::Command::Expect;
        line.target = words[1];
        line.expected = words[2];
    } else {
        throw UiScriptError(where + ": unknown command \"" + command + "\"");
    }
    return line;
}

}  // namespace

UiScript UiScript::Parse(const std::string& text, const std::string& name) {
    UiScript script;
    script.name = name;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, since the loop header advances the number, so it
    // matches what an editor shows.
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string where = name + " line " + std::to_string(number);
        const std::vector<std::string> words = Words(raw, where);
        if (words.empty()) continue;
        UiScriptLine line = ReadLine(words, where);
        line.number = number;
        line.text = raw;
        while (!line.text.empty() && (line.text.back() == '\r' || line.text.back() == ' ')) line.text.pop_back();
        script.lines.push_back(std::move(line));
    }
    return script;
}

UiScript UiScript::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are; a '\r' left by Windows line ends is skipped by
    // Words and trimmed in Parse.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UiScriptError("The UI script " + path + " cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}
