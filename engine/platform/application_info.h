#pragma once
#include <string>

namespace engine {

// The application's identity from the build, and the desktop's way to open a web address.
class ApplicationInfo {
public:
    static std::string version();
    static std::string identifier();

    // Opens the address in the desktop's browser (xdg-open, no shell involved).
    // Only http and https addresses are opened; headless runs only log the address.
    static bool openUrl(const std::string& url);
    static void setHeadless(bool headless);
    static bool headless();
};

}  // namespace engine
