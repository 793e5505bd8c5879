// Input: the keyboard, game controller and raw pointer state of the current frame, filled by
// the host and read by the UI event system and the driving controls.
#pragma once

#include <glm/vec2.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

// One pointer change in UI pixels (0,0 bottom-left). Mouse is pointer 0; touches use their
// finger ids from 1 on.
struct RawPointer {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};
};

class Input {
public:
    // Keys by SDL key name ("Left", "A", "Space", "Left Shift", "Escape", "F11", ...).
    void setKey(std::string_view key, bool down);
    bool keyHeld(std::string_view key) const;
    // True only in the frame in which the key went down / up.
    bool keyPressed(std::string_view key) const;
    bool keyReleased(std::string_view key) const;
    // Every key (and pad button, "pad:" + its name) that went down this frame, in name order: what
    // a panel waiting for "the next key" reads.
    std::vector<std::string> pressedKeys() const { return {pressed_.begin(), pressed_.end()}; }
    // Held now, or pressed since the last frame: a tap that went down and up between two frames
    // (shorter than a frame) still reads as down for the one frame that follows it.
    bool keyHeldOrTapped(std::string_view key) const { return keyHeld(key) || keyPressed(key); }

    // Game controller axes by name ("leftx", "lefty", "triggerleft", "triggerright"), -1..1 (0..1 for
    // triggers), and buttons by name ("a", "b", "x", "y", "start", "back", "leftshoulder", ...).
    void setAxis(std::string_view axis, float value);
    float axis(std::string_view axis) const;
    void setButton(std::string_view button, bool down) { setKey(std::string("pad:") + std::string(button), down); }
    bool buttonHeld(std::string_view button) const { return keyHeld(std::string("pad:") + std::string(button)); }
    bool buttonPressed(std::string_view button) const { return keyPressed(std::string("pad:") + std::string(button)); }
    bool buttonHeldOrTapped(std::string_view button) const {
        return keyHeldOrTapped(std::string("pad:") + std::string(button));
    }

    // The mouse wheel's turn this frame, in notches (+ away from the player), added up from the
    // host's events and forgotten after the frame.
    void addWheel(float notches) { wheel_ += notches; }
    float wheel() const { return wheel_; }

    void pushPointer(const RawPointer& pointer) { pointers_.push_back(pointer); }
    // The pointer changes since the last call (the UI event system takes them each frame).
    std::vector<RawPointer> takePointers();

    // Called by the engine after the frame: forgets this frame's presses and releases.
    void endFrame();
    void clear();

private:
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> pressed_;
    std::set<std::string, std::less<>> released_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<RawPointer> pointers_;
    float wheel_ = 0.0f;
};

}  // namespace engine
