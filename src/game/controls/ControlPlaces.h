// ControlPlaces: where the twelve on-screen driving controls sit by design, read by both the layout
// editor and the gameplay scene so that a stored layout means the same place in both scenes.
#pragma once

#include "engine/ui/Image.h"

#include <glm/vec2.hpp>

#include <array>

namespace game {

// Layout button numbers 0..11, the same order in the editor and in play.
inline constexpr int kLayoutButtonCount = 12;
// The default size of a layout button, and the z scale every layout button keeps whatever its size.
inline constexpr float kLayoutScale = 0.4166667f;
// The designed opacity of a control's picture, in play and in the editor alike: the road shows
// through the controls, and a control without a stored opacity looks the same in both scenes.
inline constexpr float kControlOpacity = 0.55f;

// One control's designed look. Every control is drawn at kLayoutScale and differs from the others
// by its rect size alone: a reset to the default layout gives every button kLayoutScale, so a
// control designed at another scale would change size on a reset.
struct ControlPlace {
    const char* name;            // object name in the editor and in play; a path word, no '/'
    glm::vec2 position;          // reference point (the rect's middle), screen px, 1280 x 720 UI space
    glm::vec2 size;              // rect before scale, px (on screen: size x kLayoutScale)
    engine::Image::Shape shape;  // the picture's outline
    const char* caption;         // drawn on the picture; empty: none
};

// In layout number order: 0 gas, 1 brake, 2 steer left, 3 steer right, 4 steering wheel, 5 nitro,
// 6 handbrake, 7 camera cycle, 8 camera distance (hold), 9 look back (hold), 10 headlights,
// 11 pause. No two overlap: the editor shows all twelve at once (in play the wheel and the steer
// buttons take turns), and a picture under another could not be picked up.
inline constexpr std::array<ControlPlace, kLayoutButtonCount> kControlPlaces{{
    {"Gas", {1185.0f, 125.0f}, {240.0f, 240.0f}, engine::Image::Shape::RoundedPanel, "GAS"},
    {"Brake", {1060.0f, 100.0f}, {240.0f, 240.0f}, engine::Image::Shape::RoundedPanel, "BRAKE"},
    {"SteerLeft", {95.0f, 100.0f}, {240.0f, 240.0f}, engine::Image::Shape::Circle, "<"},
    {"SteerRight", {225.0f, 100.0f}, {240.0f, 240.0f}, engine::Image::Shape::Circle, ">"},
    {"SteeringWheel", {160.0f, 310.0f}, {480.0f, 480.0f}, engine::Image::Shape::SteeringWheel, ""},
    {"Nitro", {1185.0f, 255.0f}, {240.0f, 240.0f}, engine::Image::Shape::Circle, "N2O"},
    {"Handbrake", {1060.0f, 225.0f}, {240.0f, 240.0f}, engine::Image::Shape::RoundedPanel, "HAND"},
    {"CameraView", {1190.0f, 590.0f}, {192.0f, 192.0f}, engine::Image::Shape::Circle, "VIEW"},
    {"CameraDistance", {1095.0f, 590.0f}, {192.0f, 192.0f}, engine::Image::Shape::Circle, "ZOOM"},
    {"LookBack", {1000.0f, 590.0f}, {192.0f, 192.0f}, engine::Image::Shape::Circle, "LOOK\nBACK"},
    {"Headlights", {60.0f, 590.0f}, {192.0f, 192.0f}, engine::Image::Shape::Circle, "LIGHT"},
    {"PauseControl", {60.0f, 490.0f}, {192.0f, 192.0f}, engine::Image::Shape::Circle, "II"},
}};

}  // namespace game
