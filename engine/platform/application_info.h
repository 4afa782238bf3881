#pragma once
#include <string>

namespace engine {

// The application's identity (its version and identifier from the build, its name from the
// game at start), and the desktop's way to open a web address.
class ApplicationInfo {
public:
    static std::string version();
    static std::string identifier();

    // The name people see (the window title) and the folder name of the data and configuration
    // directories. The game sets them first thing, before any path is used; until then they are
    // "Game" and "game".
    static void setName(std::string productName, std::string folderName);
    static std::string productName();
    static std::string folderName();

    // Opens the address in the desktop's browser (xdg-open, no shell involved).
    // Only http and https addresses are opened; headless runs only log the address.
    static bool openUrl(const std::string& url);
    static void setHeadless(bool headless);
    static bool headless();
};

}  // namespace engine
