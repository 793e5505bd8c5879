// MenuSceneData: the menu's settings from the "menu" section of data/game.json, checked.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct MenuSceneData {
    std::vector<std::int32_t> Carprice{0, 2500, 5000, 8000, 12000, 16000, 21000, 27000, 34000, 42000};  // coins, car n at n-1
    std::vector<std::int32_t> dayCoins{200, 300, 400, 500, 600};  // daily reward of day d at d-1, coins
    std::string policyUrl;   // http(s) address, empty: none
    std::string rateusUrl;
    std::string moreUrl;
    std::string adUrl;
    float musicVolume = 0.6f;      // the music slider's and source's volume before any is stored, 0..1
    float interfaceVolume = 1.0f;  // the same for the interface sounds, 0..1
};

// Reads the section; every missing or malformed setting is logged and keeps its default above,
// so a damaged file still gives a menu that works.
MenuSceneData readMenuSceneData(const nlohmann::json& section);

}  // namespace game
