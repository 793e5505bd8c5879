/*
 * Turns each message into one line, echoes it to standard error if echo is on, and keeps it in a
 * bounded queue. One function-local object holds the state, and each public function takes the
 * same mutex before touching it. Two views share the queue: takeLines hands out the unread tail,
 * while lines and contains look at everything kept.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

// Bounded so that a chatty run cannot grow memory without end.
constexpr std::size_t kMaxKeptLines = 4096;

struct LogState {
    std::deque<std::string> kept;
    // Counts the lines at the back of kept that takeLines has not handed out. It must not exceed
    // kept.size(), or the subtraction from end() there would leave the queue.
    std::size_t unread = 0;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

std::mutex& Log::mutex() {
    static std::mutex m;
    return m;
}

void Log::write(LogLevel level, std::string_view subsystem, std::string_view message) {
    std::string line = fmt::format("[{}] {}{}", subsystem, levelWord(level), message);
    std::lock_guard lock(mutex());
    LogState& s = state();
    if (s.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    s.kept.push_back(std::move(line));
    // With 4096 lines unread, one more write leaves the count at 4096 and drops the oldest line
    // unread.
    s.unread = std::min(s.unread + 1, kMaxKeptLines);
    while (s.kept.size() > kMaxKeptLines) {
        s.kept.pop_front();
    }
}

std::vector<std::string> Log::takeLines() {
    std::lock_guard lock(mutex());
    LogState& s = state();
    std::vector<std::string> out(s.kept.end() - static_cast<std::ptrdiff_t>(s.unread), s.kept.end());
    s.unread = 0;
    return out;
}

std::vector<std::string> Log::lines() {
    std::lock_guard lock(mutex());
    return {state().kept.begin(), state().kept.end()};
}

bool Log::contains(std::string_view fragment) {
    std::lock_guard lock(mutex());
    for (const std::string& line : state().kept) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex());
    state().kept.clear();
    state().unread = 0;
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(mutex());
    state().echo = echo;
}

}  // namespace engine
