#pragma once
#include <exception>
#include <string>
#include <type_traits>

#include "engine/platform/log.h"

namespace engine {

// Runs one piece of work; a failure is logged and ends only that piece of work.
template <class F>
bool guarded(const char* what, const std::string& where, F&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string(what) + " failed in " + where + ": " + e.what());
    } catch (...) {
        Log::error(std::string(what) + " failed in " + where + ": unknown error");
    }
    return false;
}

// The same, where the place is worked out only if the work fails (it costs nothing otherwise).
template <class Where, class F>
    requires std::is_invocable_r_v<std::string, Where>
bool guardedAt(const char* what, Where&& where, F&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string(what) + " failed in " + where() + ": " + e.what());
    } catch (...) {
        Log::error(std::string(what) + " failed in " + where() + ": unknown error");
    }
    return false;
}

}  // namespace engine
