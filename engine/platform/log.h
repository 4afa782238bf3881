#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain text lines on standard error. Tests can capture lines through a sink.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Replaces the output (empty restores standard error); returns the previous sink.
    static Sink setSink(Sink sink);
    static void setQuiet(bool quiet);
};

}  // namespace engine
