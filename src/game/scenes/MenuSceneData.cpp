/*
 * Builds the menu's settings from one JSON section, starting from the defaults written in
 * MenuSceneData. Each helper checks one entry and assigns its output as its last step, so a
 * rejected entry leaves that field at its default and the others are still read. Problems go to
 * the log and the caller gets no error flag.
 */
#include "game/scenes/MenuSceneData.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// A list of exactly `count` whole numbers from 0 up; anything else keeps `out` as it is.
void readAmounts(const nlohmann::json& section, const char* key, std::size_t count, std::vector<std::int32_t>& out) {
    auto it = section.find(key);
    if (it == section.end()) {
        engine::Log::warn("data", "game.json menu.{} is missing; using the built-in values", key);
        return;
    }
    if (!it->is_array() || it->size() != count) {
        engine::Log::error("data", "game.json menu.{} must list {} amounts; using the built-in values", key, count);
        return;
    }
    // Values gather in a local list and replace `out` only once the last one has passed, so a bad
    // entry halfway cannot leave a mix of file and built-in prices.
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < count; ++i) {
        const nlohmann::json& v = (*it)[i];
        // The type test has to come first, because get() throws on a string. The range is checked
        // in 64 bits before narrowing: 3000000000 is refused here rather than wrapping to a
        // negative amount.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
            v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            engine::Log::error("data", "game.json menu.{}[{}] must be a whole number from 0 up; using the built-in values",
                               key, i);
            return;
        }
        values.push_back(static_cast<std::int32_t>(v.get<std::int64_t>()));
    }
    out = std::move(values);
}

void readUrl(const nlohmann::json& urls, const char* key, std::string& out) {
    auto it = urls.find(key);
    if (it == urls.end() || !it->is_string()) {
        engine::Log::warn("data", "game.json menu.urls.{} is missing", key);
        return;
    }
    const std::string url = it->get<std::string>();
    if (url.empty()) {
        return;  // not configured: its button is hidden
    }
    if (!engine::Application::isWebAddress(url)) {
        engine::Log::error("data", "game.json menu.urls.{} '{}' is not an http or https address", key, url);
        return;
    }
    out = url;
}

void readVolume(const nlohmann::json& section, const char* key, float& out) {
    auto it = section.find(key);
    if (it == section.end()) {
        return;
    }
    if (!it->is_number()) {
        engine::Log::error("data", "game.json menu.{} must be a number 0..1", key);
        return;
    }
    // Out-of-range numbers are pulled to the nearest end without a log line: 1.5 becomes 1 and
    // -0.2 becomes 0.
    out = std::clamp(it->get<float>(), 0.0f, 1.0f);
}

}  // namespace

MenuSceneData readMenuSceneData(const nlohmann::json& section) {
    MenuSceneData data;
    if (!section.is_object()) {
        return data;
    }
    readAmounts(section, "Carprice", 10, data.Carprice);
    readAmounts(section, "dailyRewardCoins", 5, data.dayCoins);
    if (auto urls = section.find("urls"); urls != section.end() && urls->is_object()) {
        readUrl(*urls, "policy", data.policyUrl);
        readUrl(*urls, "rateus", data.rateusUrl);
        readUrl(*urls, "more", data.moreUrl);
        readUrl(*urls, "ad", data.adUrl);
    } else {
        engine::Log::warn("data", "game.json menu.urls is missing; the menu's links open nothing");
    }
    readVolume(section, "musicVolume", data.musicVolume);
    readVolume(section, "interfaceVolume", data.interfaceVolume);
    return data;
}

}  // namespace game
