/*
 * Keeps the application's name and headless flag for the whole process and hands web addresses to
 * the desktop's opener.
 */
#include "engine/platform/application_info.h"

#include <spawn.h>
#include <sys/wait.h>

#include <utility>

#include "build_info.h"
#include "engine/platform/log.h"

extern char** environ;

namespace engine {
namespace {
// A static inside a function is built on first use, so it is ready even if called while other
// globals are still being initialized.
bool& headlessFlag() {
    static bool h = false;
    return h;
}

struct Name {
    std::string product = "Game";
    std::string folder = "game";
};
Name& name() {
    static Name n;
    return n;
}
}  // namespace

std::string ApplicationInfo::version() { return QUILLFIRE_VERSION; }
std::string ApplicationInfo::identifier() { return QUILLFIRE_APP_ID; }
void ApplicationInfo::setName(std::string productName, std::string folderName) {
    name() = {std::move(productName), std::move(folderName)};
}
std::string ApplicationInfo::productName() { return name().product; }
std::string ApplicationInfo::folderName() { return name().folder; }
void ApplicationInfo::setHeadless(bool h) { headlessFlag() = h; }
bool ApplicationInfo::headless() { return headlessFlag(); }

bool ApplicationInfo::openUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::warning("Not opening address that is not http(s): " + url);
        return false;
    }
    if (headless()) {
        Log::info("Open URL: " + url);
        return true;
    }
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // A zero result means that the opener was started, not that a page was shown. The address is
    // one argument of its own, so spaces or quotes in it are not split or interpreted.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::warning("Could not open " + url);
        return false;
    }
    return true;
}

}  // namespace engine
