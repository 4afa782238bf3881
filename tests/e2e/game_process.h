#pragma once
#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_folder.h"

// Runs the game executable headless with the packaged assets, a save and preferences of its
// own, and keeps what it printed.
class GameProcessTest : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string output;    // standard output, whole
        std::string lastLine;  // its last non-empty line
    };

    // The game (or another build of it, such as the showcase) with the save of `saveName` (made
    // fresh the first time it is named).
    Run game(const std::string& arguments, const std::string& saveName, const char* executable = QUILLFIRE_GAME_EXE) {
        const std::filesystem::path data = root() / saveName / "data", config = root() / saveName / "config";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(config);
        const std::string command = std::string("'") + executable + "' --headless --assets-dir '" +
                                    QUILLFIRE_TEST_ASSETS_DIR + "' --data-dir '" + data.string() + "' --config-dir '" +
                                    config.string() + "' " + arguments + " 2>/dev/null";
        Run run;
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) return run;
        char buffer[4096];
        std::string line;
        while (::fgets(buffer, sizeof buffer, out)) {
            run.output += buffer;
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                if (!line.empty()) run.lastLine = line;
                line.clear();
            }
        }
        if (!line.empty()) run.lastLine = line;
        run.status = ::pclose(out);
        return run;
    }

    static nlohmann::json summary(const Run& run) {
        try {
            return nlohmann::json::parse(run.lastLine);
        } catch (const std::exception&) {
            ADD_FAILURE() << "the last output line is no JSON object: " << run.lastLine;
            return nlohmann::json::object();
        }
    }

    const std::filesystem::path& root() const { return folder_.path(); }

private:
    TempFolder folder_{"quillfire_process"};  // saves land beside each "data", inside the folder
};
