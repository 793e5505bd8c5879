// Automation: the named operations, values and console commands that layers above the engine
// publish, so the automation console (and buttons wired by name) can reach them.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandContext;
class Engine;
class Scene;

// The outcome of a command or operation: a JSON result, or an error text.
struct AutomationResult {
    nlohmann::json result;
    std::string error;  // empty on success
    static AutomationResult ok(nlohmann::json value = nullptr) { return {std::move(value), {}}; }
    static AutomationResult fail(std::string message) { return {nullptr, std::move(message)}; }
    bool failed() const { return !error.empty(); }
};

class Automation {
public:
    // An operation of a component class, called on the first active component of that class in
    // the active scene (as a button wired to it would call it). `arg` is the optional argument.
    using Operation = std::function<AutomationResult(Scene& scene, const std::optional<std::string>& arg)>;
    using Value = std::function<nlohmann::json(Engine& engine)>;
    // A console command: the words after its name, and the loop it runs in.
    using Command = std::function<AutomationResult(CommandContext& context, const std::vector<std::string>& args)>;
    // No upper bound on a command's argument count.
    static constexpr std::size_t kAnyArgs = static_cast<std::size_t>(-1);
    // A command with its usage text and how many words may follow its name; the console answers
    // "usage: <usage>" for a count outside the range without calling the command.
    struct CommandEntry {
        std::string usage;
        std::size_t minArgs = 0;
        std::size_t maxArgs = kAnyArgs;
        Command run;
        bool acceptsArgCount(std::size_t count) const { return count >= minArgs && count <= maxArgs; }
    };

    void addOperation(std::string type, std::string name, Operation op);
    void addValue(std::string name, Value value);
    // A command that checks its own arguments (any count reaches it).
    void addCommand(std::string name, std::string usage, Command command);
    void addCommand(std::string name, std::string usage, std::size_t minArgs, std::size_t maxArgs, Command command);

    // "Type.Operation"
    const Operation* operation(std::string_view qualifiedName) const;
    const Value* value(std::string_view name) const;
    const Command* command(std::string_view name) const;
    const CommandEntry* commandEntry(std::string_view name) const;
    std::vector<std::string> operationNames() const;
    std::vector<std::string> valueNames() const;
    std::vector<std::pair<std::string, std::string>> commandUsages() const;

    // Helpers for the common shapes of operations: no argument, or one text, int or float.
    template <typename T>
    void addOperation(std::string type, std::string name, void (T::*fn)());
    template <typename T>
    void addOperation(std::string type, std::string name, void (T::*fn)(std::string));
    template <typename T>
    void addOperation(std::string type, std::string name, void (T::*fn)(const std::string&));
    template <typename T>
    void addOperation(std::string type, std::string name, void (T::*fn)(int));
    template <typename T>
    void addOperation(std::string type, std::string name, void (T::*fn)(float));

    // Parses an integer or float argument strictly (the whole text must be the number).
    static bool parseInt(std::string_view text, int& out);
    static bool parseFloat(std::string_view text, float& out);

private:
    template <typename T, typename Call>
    void addTyped(std::string type, std::string name, Call call);

    std::map<std::string, Operation, std::less<>> operations_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, CommandEntry, std::less<>> commands_;
};

}  // namespace engine

#include "engine/core/Scene.h"

namespace engine {

template <typename T, typename Call>
void Automation::addTyped(std::string type, std::string name, Call call) {
    const std::string label = type + "." + name;
    addOperation(std::move(type), std::move(name),
                 [call, label](Scene& scene, const std::optional<std::string>& arg) -> AutomationResult {
                     T* target = scene.findComponent<T>();
                     if (target == nullptr) {
                         return AutomationResult::fail("no active component for " + label);
                     }
                     return call(*target, arg);
                 });
}

template <typename T>
void Automation::addOperation(std::string type, std::string name, void (T::*fn)()) {
    addTyped<T>(std::move(type), std::move(name), [fn](T& t, const std::optional<std::string>&) {
        (t.*fn)();
        return AutomationResult::ok();
    });
}

template <typename T>
void Automation::addOperation(std::string type, std::string name, void (T::*fn)(std::string)) {
    addTyped<T>(std::move(type), std::move(name), [fn](T& t, const std::optional<std::string>& arg) {
        (t.*fn)(arg.value_or(std::string()));
        return AutomationResult::ok();
    });
}

template <typename T>
void Automation::addOperation(std::string type, std::string name, void (T::*fn)(const std::string&)) {
    addTyped<T>(std::move(type), std::move(name), [fn](T& t, const std::optional<std::string>& arg) {
        (t.*fn)(arg.value_or(std::string()));
        return AutomationResult::ok();
    });
}

template <typename T>
void Automation::addOperation(std::string type, std::string name, void (T::*fn)(int)) {
    addTyped<T>(std::move(type), std::move(name), [fn](T& t, const std::optional<std::string>& arg) {
        int v = 0;
        if (!arg || !parseInt(*arg, v)) {
            return AutomationResult::fail("expects an integer argument");
        }
        (t.*fn)(v);
        return AutomationResult::ok();
    });
}

template <typename T>
void Automation::addOperation(std::string type, std::string name, void (T::*fn)(float)) {
    addTyped<T>(std::move(type), std::move(name), [fn](T& t, const std::optional<std::string>& arg) {
        float v = 0;
        if (!arg || !parseFloat(*arg, v)) {
            return AutomationResult::fail("expects a number argument");
        }
        (t.*fn)(v);
        return AutomationResult::ok();
    });
}

}  // namespace engine
