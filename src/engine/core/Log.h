// Log: the engine's one diagnostic channel, with a subsystem prefix on every line.
#pragma once

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    // Writes one line "[subsystem] message" to standard error (unless muted) and keeps it for
    // `takeLines`. Safe to call from any thread (the background loader and the store's writer log).
    static void write(LogLevel level, std::string_view subsystem, std::string_view message);

    template <typename... Args>
    static void info(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Info, subsystem, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void warn(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Warning, subsystem, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void error(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Error, subsystem, fmt::format(format, std::forward<Args>(args)...));
    }

    // The lines written since the last call (the console's `log` command reads them this way).
    static std::vector<std::string> takeLines();
    // Every line kept so far, without consuming them (tests look for a line here).
    static std::vector<std::string> lines();
    static bool contains(std::string_view fragment);
    static void clear();

    // Standard error echo; tests and the console (whose answers go to standard output) may mute it.
    static void setEcho(bool echo);

private:
    static std::mutex& mutex();
};

}  // namespace engine
