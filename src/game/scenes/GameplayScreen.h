// GameplayScreen: the size, in UI pixels, the gameplay scene lays its screen out for.
#pragma once

namespace game::gameplay {

inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;

}  // namespace game::gameplay
