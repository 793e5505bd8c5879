// KeyRebinder: the KEYS panel's cells, each an action's keyboard key or pad button; a chosen cell
// takes the next key pressed.
#pragma once

#include "engine/core/Component.h"
#include "vehicle/KeyBindings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FocusScope;
class Text;
}  // namespace engine

namespace game {

class KeyRebinder : public engine::Component {
public:
    // What a cell waiting for its key shows.
    static constexpr const char* kWaitingCaption = "PRESS A KEY";

    struct Cell {
        vehicle::KeyAction action = vehicle::KeyAction::Gas;
        bool pad = false;                // the pad's button, not the keyboard's key
        engine::Text* caption = nullptr;  // the cell button's label
        std::string actionCaption;        // the action as the panel names it ("LOOK BACK")
    };
    // Scene data: every cell, the line that answers the player, and the panel's focus scope (it
    // holds the keys while a cell waits, so arrows and Enter bind rather than move the focus).
    std::vector<Cell> cells;
    engine::Text* message = nullptr;
    engine::FocusScope* scope = nullptr;

    // Starts waiting for the key of cells[index]: the next key of its device (keyboard or pad)
    // pressed after this frame binds it through the engine's KeyBindings, as the console's `bind`
    // does; Escape cancels. Choosing another cell moves the wait there.
    void choose(std::size_t index);
    void cancel();
    // The default keys back, on the engine and in the profile.
    void resetToDefaults();
    std::optional<std::size_t> waitingCell() const { return waiting_; }
    // Every cell's caption from the engine's keys.
    void refresh();

    void onEnable() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void finish(const std::string& messageText);

    std::optional<std::size_t> waiting_;
    std::uint64_t chosenFrame_ = 0;
    bool releaseScope_ = false;  // the wait ended this frame: the scope lets go after every update
};

// What a cell shows: the keys of `action` on its device in capitals, "UP / W", or "-" for none.
std::string cellCaption(const vehicle::KeyBindings& keys, vehicle::KeyAction action, bool pad);

}  // namespace game
