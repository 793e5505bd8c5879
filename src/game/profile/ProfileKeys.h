// ProfileKeys: every key of the profile in one place, the single keys and the indexed families.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names are fixed: every stored profile holds its values under them, letter for letter, so a
// renamed key would lose what players saved. One deliberate exception: the flag keys of layout
// button 1. The layout forms a flag by writing the button number twice, so button 1's flags
// ("ButtonX" 1 1, "t" 1 1, "s" 1 1) are the very strings of button 11's values ("ButtonX11", "t11",
// "s11"), and one would overwrite the other. Button 11's values keep the plain keys, so the layouts
// in existing profiles still read back; button 1's flags get a key of their own, the plain form plus "#flag":
// "ButtonX11#flag", "t11#flag", "s11#flag". No other key contains '#', so nothing else can meet them.
// docs/profile.md lists every key.
namespace game::ProfileKeys {

// Integers.
inline constexpr std::string_view kCoins = "coins";              // coin balance, >= 0
inline constexpr std::string_view kControl = "control";          // 0 steering wheel, 1 buttons
inline constexpr std::string_view kOnScreenControls = "onScreenControls";  // 0 auto, 1 always, 2 never
inline constexpr std::string_view kLevels = "levels";            // highest open level, 2..10; 0/1: only level 1
inline constexpr std::string_view kRim = "rim";                  // rim style 0..6
inline constexpr std::string_view kLoad = "load";                // pending scene change 0..3
inline constexpr std::string_view kStartGame = "StartGame";      // 1: the intro ended; the run starts and clears it
inline constexpr std::string_view kEngineSound = "EngineSound";  // 1: engine sounds run (vehicle package)
inline constexpr std::string_view kGhost = "Ghost";              // ours: 1 (default) a ghost car drives along, 0 none

// Floats.
inline constexpr std::string_view kFrontSuspension = "f_suspention";  // sic
inline constexpr std::string_view kRearSuspension = "r_suspention";   // sic
inline constexpr std::string_view kFrontSize = "f_size";
inline constexpr std::string_view kRearSize = "r_size";
inline constexpr std::string_view kFrontCollider = "F_Collider";
inline constexpr std::string_view kRearCollider = "R_Collider";
inline constexpr std::string_view kRewards = "Rewards";
inline constexpr std::string_view kRewardscore = "Rewardscore";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kUISound = "UISound";
inline constexpr std::string_view kMusicStored = "Music00";
inline constexpr std::string_view kUISoundStored = "UISound00";
inline constexpr std::string_view kReset = "Reset";    // 1: default layout captured
inline constexpr std::string_view kChoice = "Choice";  // layout mode: 0 player's, 2 defaults

// Text.
inline constexpr std::string_view kSavedDate = "SavedDate";  // when the next daily reward opens
// Ours: the player's keys, "action=key,key;..." for every action (src/game/settings/KeyBindingSettings.h).
inline constexpr std::string_view kKeyBindings = "KeyBindings";
// Ours, integer: the player's steering strength, percent, 50..150 (src/game/settings/SteeringSensitivity.h).
inline constexpr std::string_view kSteeringSensitivity = "SteeringSensitivity";
// Ours: the SavedDate text of the reward whose day was last counted, so a day counts once.
inline constexpr std::string_view kRewardCounted = "RewardCounted";
// Ours: whose run the ghost drives, "best" (default) or "author".
inline constexpr std::string_view kGhostSource = "GhostSource";

// What button 1's flag keys carry after the plain form (see above).
inline constexpr std::string_view kClashedFlagSuffix = "#flag";

// prefix + index in decimal, no sign or leading zeros for 0 and up: ("car", 0) -> "car0".
std::string indexed(std::string_view prefix, int index);
// The layout's flag form, prefix + index written twice: ("t", 0) -> "t00", ("ButtonX", 10) ->
// "ButtonX1010"; index 1 gives prefix + "11#flag", the one form that would clash with index 11.
std::string flag(std::string_view prefix, int index);

// "car" + i, i = car number - 1 (0..9): 1 when that car is owned.
std::string car(int index);

// Garage families, integer, i = car number - 1 (0..9).
enum class Upgrade { Engine, Nitro, Handle, Speed };
std::string_view upgradeName(Upgrade upgrade);       // "Engine", "Nitro", "Handle", "Speed"
std::string upgradeLevel(Upgrade upgrade, int index);  // "LvlEngine" + i: level 0..10
std::string upgradePrice(Upgrade upgrade, int index);  // "priceEngine" + i: price of the next level, coins

// Layout families, float, k = layout button number (0..11): where the player put each driving
// control, how opaque and how large, and the defaults a reset goes back to.
std::string buttonX(int button);        // "ButtonX" + k: player's position x, px
std::string buttonY(int button);        // "ButtonY" + k: position y, px
std::string buttonZ(int button);        // "ButtonZ" + k: depth z
std::string positionFlag(int button);   // "ButtonX" + kk: 1 once the position is stored
std::string buttonRX(int button);       // "ButtonRX" + k: default position x, px
std::string buttonRY(int button);       // "ButtonRY" + k
std::string buttonRZ(int button);       // "ButtonRZ" + k
std::string buttonOpacity(int button);  // "t" + k: opacity 0..1
std::string opacityFlag(int button);    // "t" + kk: 1 once the opacity is stored
std::string buttonSize(int button);     // "s" + k: size, a scale factor
std::string sizeFlag(int button);       // "s" + kk: 1 once the size is stored

// Time trial, text: "record" + level + "_" + the course digest in 16 hex digits ("record1_9c0f..."),
// the level's record on that course as JSON (docs/profile.md). Ours, beside the stored format.
std::string record(int level, std::uint64_t courseDigest);

// Time trial, integer: 1 shows the speedometer in mph, 0 (or absent) in km/h.
inline constexpr std::string_view kSpeedInMph = "SpeedInMph";

// Display and graphics, integer (src/game/settings/DisplaySettings.h); applied at the next start.
inline constexpr std::string_view kDisplayMode = "DisplayMode";      // 0 windowed, 1 fullscreen, 2 borderless
inline constexpr std::string_view kWindowWidth = "WindowWidth";      // windowed size, px, 320..16384
inline constexpr std::string_view kWindowHeight = "WindowHeight";    // px, 240..16384
inline constexpr std::string_view kVsync = "VSync";                  // 1 waits for the display
inline constexpr std::string_view kFrameCap = "FrameCap";            // 30, 60, 120, 144; 0 no cap
inline constexpr std::string_view kShowFrameRate = "ShowFrameRate";  // 1 shows frames per second
inline constexpr std::string_view kQuality = "Quality";              // 0 auto, 1 low, 2 high
inline constexpr std::string_view kUiScale = "UiScale";              // percent: 0 auto, 75..200 in steps of 25

}  // namespace game::ProfileKeys
