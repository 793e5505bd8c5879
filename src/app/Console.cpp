/*
 * Reads command lines, runs each through the engine's command table and prints the answers as
 * JSON. The path is run, execute, split, dispatch: execute trims the line and wraps the outcome,
 * and dispatch finds the entry and checks its argument count before calling it. A failed command
 * becomes an "error" answer, and the loop goes on to the next line.
 */
#include "app/Console.h"

#include "app/ConsoleCommands.h"
#include "engine/core/Engine.h"

#include <istream>
#include <ostream>

namespace app {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

Console::Console(engine::Host& host) : context_(host) { registerConsoleCommands(context_.engine().automation()); }

// There is no escape for a quote, and an unclosed one runs to the end of the line. A quoted part
// joins the text it touches: a"b c"d is the single word ab cd.
std::vector<std::string> Console::split(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false;
    bool hasWord = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // Marks a word even when nothing stands between the quotes, so "" gives an empty
            // argument.
            hasWord = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (hasWord) {
                words.push_back(current);
                current.clear();
                hasWord = false;
            }
        } else {
            current.push_back(c);
            hasWord = true;
        }
    }
    if (hasWord) {
        words.push_back(current);
    }
    return words;
}

void Console::run(std::istream& in, std::ostream& out) {
    std::string line;
    // The quit test comes first, so no further line is read once the session has ended.
    while (!quitRequested() && std::getline(in, line)) {
        const std::string answer = execute(line);
        if (!answer.empty()) {
            out << answer << '\n';
            out.flush();
        }
    }
}

std::string Console::execute(std::string_view rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line.front() == '#') {
        return {};
    }
    const std::vector<std::string> words = split(line);
    AutomationResult r;
    if (words.empty()) {
        r = AutomationResult::fail("empty command");
    } else {
        r = dispatch(words);
    }
    Json answer;
    answer["cmd"] = line;
    if (r.failed()) {
        answer["error"] = r.error;
    } else {
        answer["result"] = r.result;
    }
    // Indent -1 keeps the answer on one line; bytes that are not valid UTF-8 are replaced instead
    // of making dump throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

AutomationResult Console::dispatch(const std::vector<std::string>& w) {
    const engine::Automation::CommandEntry* entry = context_.engine().automation().commandEntry(w[0]);
    if (entry == nullptr) {
        return AutomationResult::fail("unknown command '" + w[0] + "'");
    }
    const std::vector<std::string> args(w.begin() + 1, w.end());
    if (!entry->acceptsArgCount(args.size())) {
        return AutomationResult::fail("usage: " + entry->usage);
    }
    return entry->run(context_, args);
}

}  // namespace app
