/*
 * Keeps a list of key names for each action and answers which action a key drives and whether an
 * action's keys are down. One table of names and default keys feeds the constructor, the name
 * lookups and the text form, and its row number is the action's enum value. Both ways of changing
 * keys, binding one and reading stored text, look the key up among all actions first, so that no
 * key ends up driving two.
 */
#include "vehicle/KeyBindings.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace vehicle {

namespace {

struct ActionRow {
    const char* name;
    std::vector<std::string> keys;
};

// Rows must stay in the order of KeyAction, since actions are cast to row numbers and back without
// a check.
const std::array<ActionRow, kKeyActionCount>& table() {
    static const std::array<ActionRow, kKeyActionCount> rows{{
        {"gas", {"Up", "W"}},
        {"brake", {"Down", "S"}},
        {"left", {"Left", "A", "pad:dpleft"}},
        {"right", {"Right", "D", "pad:dpright"}},
        {"handbrake", {"Space", "pad:b"}},
        {"nitro", {"Left Shift", "Right Shift", "pad:a", "pad:rightshoulder"}},
        {"camera", {"C", "pad:y"}},
        {"distance", {"V", "pad:leftshoulder"}},
        {"lookback", {"B", "pad:x"}},
        {"headlights", {"H"}},
        {"pause", {"P", "Escape", "pad:start"}},
        {"retry", {"R", "Backspace", "pad:back"}},
    }};
    return rows;
}

bool sameName(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so a name never matches a longer one that it
    // begins. The casts matter because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The profile's text separates entries with ';', actions from keys with '=' and keys with ','.
bool storable(std::string_view key) {
    // Spaces inside a name are fine, as in "Left Shift"; only those at the ends are refused.
    return !key.empty() && key.find_first_of(";=,") == std::string_view::npos && key.front() != ' ' &&
           key.back() != ' ';
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The <= lets a trailing separator yield a last empty part: "a," gives "a" and "", and empty
    // text gives one empty part. Without a further separator, end is the text's size and start
    // passes it, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// substr stops at the end of a short key, so "W" is compared as it is and fails on length.
bool onPad(std::string_view key) { return sameName(key.substr(0, kPadPrefix.size()), kPadPrefix); }

}  // namespace

KeyBindings::KeyBindings() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        keys_[i] = table()[i].keys;
    }
}

const KeyBindings& KeyBindings::defaults() {
    static const KeyBindings bindings;
    return bindings;
}

bool KeyBindings::isPadKey(std::string_view key) { return onPad(key); }

std::string_view KeyBindings::actionName(KeyAction action) { return table()[index(action)].name; }

std::optional<KeyAction> KeyBindings::actionNamed(std::string_view name) {
    for (std::size_t i = 0; i < table().size(); ++i) {
        if (sameName(name, table()[i].name)) {
            return static_cast<KeyAction>(i);
        }
    }
    return std::nullopt;
}

std::optional<KeyAction> KeyBindings::actionOf(std::string_view key) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (std::any_of(keys_[i].begin(), keys_[i].end(), [&](const std::string& k) { return sameName(k, key); })) {
            return static_cast<KeyAction>(i);
        }
    }
    return std::nullopt;
}

std::string KeyBindings::bind(KeyAction action, std::string_view key) {
    if (!storable(key)) {
        return "'" + std::string(key) + "' is not a key name";
    }
    // A key the action already holds passes, and then becomes its only key on that device.
    if (const auto holder = actionOf(key); holder && *holder != action) {
        return std::string(key) + " already drives " + std::string(actionName(*holder)) + "; bind that action to another key first";
    }
    // The action keeps its keys on the other device: a new key for the keyboard leaves the pad's
    // button as it was.
    Keys& keys = keys_[index(action)];
    const bool pad = onPad(key);
    std::erase_if(keys, [&](const std::string& k) { return onPad(k) == pad; });
    // Searched only after the erase, which invalidates iterators. Keyboard keys stay ahead of pad
    // keys: binding "Q" to a left action holding Left, A and pad:dpleft leaves Q, pad:dpleft.
    const auto firstPad = std::find_if(keys.begin(), keys.end(), [](const std::string& k) { return onPad(k); });
    keys.insert(pad ? keys.end() : firstPad, std::string(key));
    return {};
}

bool KeyBindings::held(const engine::Input& input, KeyAction action) const {
    const Keys& ks = keys(action);
    return std::any_of(ks.begin(), ks.end(), [&](const std::string& k) { return input.keyHeld(k); });
}

bool KeyBindings::pressed(const engine::Input& input, KeyAction action) const {
    const Keys& ks = keys(action);
    return std::any_of(ks.begin(), ks.end(), [&](const std::string& k) { return input.keyPressed(k); });
}

bool KeyBindings::heldOrTapped(const engine::Input& input, KeyAction action) const {
    return held(input, action) || pressed(input, action);
}

std::string KeyBindings::text() const {
    std::string out;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        out.append(i == 0 ? "" : ";").append(table()[i].name).append("=");
        for (std::size_t k = 0; k < keys_[i].size(); ++k) {
            out.append(k == 0 ? "" : ",").append(keys_[i][k]);
        }
    }
    return out;
}

KeyBindings KeyBindings::fromText(std::string_view text, std::vector<std::string>* rejected) {
    KeyBindings out;
    // Clears the defaults the constructor put in, as an empty list means below that the action has
    // no stored keys yet.
    out.keys_ = {};
    // Stored keys first, so a default can never crowd out a key the player chose.
    for (std::string_view entry : split(text, ';')) {
        const std::size_t eq = entry.find('=');
        const auto action = eq == std::string_view::npos ? std::nullopt : actionNamed(entry.substr(0, eq));
        Keys keys;
        // The first accepted entry for an action wins and later ones are rejected. An entry
        // without '=' has no action, so its keys are never split.
        bool valid = action.has_value() && out.keys_[index(*action)].empty();
        for (std::string_view key : valid ? split(entry.substr(eq + 1), ',') : std::vector<std::string_view>{}) {
            const auto holder = out.actionOf(key);
            const bool repeated = std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return sameName(k, key); });
            // One bad key rejects the whole entry. The holder check covers entries already
            // accepted, and the repeat check covers this entry's own keys, which are not in out
            // yet. "gas=" splits into one empty key and fails as not storable.
            valid = valid && storable(key) && !holder && !repeated;
            keys.emplace_back(key);
        }
        if (valid && !keys.empty()) {
            out.keys_[index(*action)] = std::move(keys);
        } else if (rejected != nullptr && !(entry.empty() && text.empty())) {
            // Wholly empty text still splits into one empty entry, which is not reported.
            rejected->emplace_back(entry);
        }
    }
    for (std::size_t i = 0; i < out.keys_.size(); ++i) {
        if (!out.keys_[i].empty()) {
            continue;
        }
        for (const std::string& key : table()[i].keys) {
            // For the text "gas=Down", brake finds Down taken and gets only S. An action whose
            // defaults are all taken stays without keys.
            if (!out.actionOf(key)) {
                out.keys_[i].push_back(key);
            }
        }
    }
    return out;
}

}  // namespace vehicle
