/*
 * Keeps operations, values and commands in three name-keyed maps, which the add methods fill and
 * the lookups answer with a pointer, or nullptr for an unknown name. Adding a name again replaces
 * the earlier entry. Nothing here calls what is stored; that is left to whoever looked it up. The
 * two parsers turn argument text into numbers for the typed operations in the header.
 */
#include "engine/core/Automation.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

void Automation::addOperation(std::string type, std::string name, Operation op) {
    operations_[type + "." + name] = std::move(op);
}

void Automation::addValue(std::string name, Value value) { values_[std::move(name)] = std::move(value); }

void Automation::addCommand(std::string name, std::string usage, Command command) {
    addCommand(std::move(name), std::move(usage), 0, kAnyArgs, std::move(command));
}

void Automation::addCommand(std::string name, std::string usage, std::size_t minArgs, std::size_t maxArgs,
                            Command command) {
    commands_[std::move(name)] = {std::move(usage), minArgs, maxArgs, std::move(command)};
}

const Automation::Operation* Automation::operation(std::string_view qualifiedName) const {
    auto it = operations_.find(qualifiedName);
    // Points into the map: adding other names leaves it valid, while adding this name again
    // changes the function behind it.
    return it == operations_.end() ? nullptr : &it->second;
}

const Automation::Value* Automation::value(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

const Automation::Command* Automation::command(std::string_view name) const {
    const CommandEntry* entry = commandEntry(name);
    return entry == nullptr ? nullptr : &entry->run;
}

const Automation::CommandEntry* Automation::commandEntry(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> Automation::operationNames() const {
    std::vector<std::string> out;
    for (const auto& [name, op] : operations_) {
        out.push_back(name);
    }
    return out;
}

std::vector<std::string> Automation::valueNames() const {
    std::vector<std::string> out;
    for (const auto& [name, v] : values_) {
        out.push_back(name);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> Automation::commandUsages() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, entry] : commands_) {
        out.emplace_back(name, entry.usage);
    }
    return out;
}

bool Automation::parseInt(std::string_view text, int& out) {
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    // from_chars takes a leading minus but no plus, so "+5" needs its sign skipped to read as 5.
    if (*first == '+') {
        ++first;
    }
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), out);
    // "12x" stops at the x and gives false, yet out already holds 12, so use it only on true.
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool Automation::parseFloat(std::string_view text, float& out) {
    if (text.empty()) {
        return false;
    }
    // strtof needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    // Besides leftover text, this refuses "inf", "nan" and an overflowing "1e99"; out then keeps
    // its old value.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace engine
