// Console: the automation console, one command a line in, one JSON object a line out.
#pragma once

#include "app/HostCommandContext.h"
#include "engine/core/Automation.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Host;
}

namespace app {

class Console {
public:
    // Adds the console's own commands to the engine's command table (docs/automation.md).
    explicit Console(engine::Host& host);

    // Runs every line of `in`, answering on `out`; returns at end of input or after "quit".
    void run(std::istream& in, std::ostream& out);
    // Runs one line. Comments and blank lines answer nothing (an empty string); every other
    // line answers one JSON object on one line.
    std::string execute(std::string_view line);
    bool quitRequested() const { return context_.sessionEnded(); }

    // Splits a command line into words; double quotes group words with spaces.
    static std::vector<std::string> split(std::string_view line);

private:
    // Looks the first word up in the command table, checks the argument count, runs the command.
    engine::AutomationResult dispatch(const std::vector<std::string>& words);

    HostCommandContext context_;
};

}  // namespace app
