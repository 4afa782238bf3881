#pragma once
#include <exception>
#include <string>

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

}  // namespace engine
