// CustomCourseSlot: the custom course the gameplay scene plays in place of a level (level number 0).
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

// The resources a custom course is registered under while it is played.
inline constexpr const char* kCustomCourseResource = "CourseCustom";
inline constexpr const char* kCustomIntroResource = "IntroCustom";

// What the level's components read instead of the level tables while MainMenu::levelNo is 0.
class CustomCourseSlot : public engine::EngineSystem {
public:
    explicit CustomCourseSlot(engine::Engine& /*engine*/) {}

    bool active = false;
    std::filesystem::path file;
    std::string title;
    std::uint64_t digest = 0;  // of the file's bytes: the course's records are kept under it
    float timeLimit = 0.0f;    // s on the clock
};

// The custom course being played, or nullptr when the level number names a shipped level.
CustomCourseSlot* playedCustomCourse(engine::Engine& engine);

}  // namespace game
