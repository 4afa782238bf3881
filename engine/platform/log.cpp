/*
 * Hands each line to the installed sink, or prints it on standard error when there is none. The
 * sink and the quiet flag are function-local statics, so they are ready at first use, even during
 * static initialisation.
 */
#include "engine/platform/log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
bool& quiet() {
    static bool q = false;
    return q;
}
}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    if (sink()) {
        sink()(level, line);
        return;
    }
    // Quiet drops Info lines alone, and only here on the way to standard error; a sink still
    // receives them.
    if (quiet() && level == LogLevel::Info) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::setQuiet(bool q) { quiet() = q; }

}  // namespace engine
