// The editor's slider settings from data/game.json, and the designed places of the controls.
#include "engine/core/Log.h"
#include "game/controls/ControlPlaces.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/LayoutSceneData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using game::LayoutSceneData;
using game::readLayoutSceneData;
using nlohmann::json;

// Checks the loader that turns the "controls" settings into an opacity and a size slider, and the
// table of designed places the editor shows. The loader is given the shipped section, then damaged
// ones, and each result is read together with the engine log, because a refused slider shows as
// the default plus a logged line. The log is shared by the whole process, so it is cleared before
// the calls it judges. The last test needs no loader: it works out each control's rectangle from
// the table.
TEST(LayoutSceneData, TheShippedSlidersOpenOnTheDefaultLookAndNeverReachInvisible) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    const LayoutSceneData data = readLayoutSceneData(game::gameSection("controls"));
    EXPECT_TRUE(engine::Log::lines().empty());
    // Strictly above zero: with a minimum of 0 the player could fade a control out completely and
    // lose sight of it.
    EXPECT_GT(data.opacity.min, 0.0f);
    EXPECT_EQ(data.opacity.max, 1.0f);
    // The editor opens on the opacity the controls in play are drawn at.
    EXPECT_EQ(data.opacity.value, game::kControlOpacity);
    // The built-in value must agree as well, since it stands in when the settings are damaged.
    EXPECT_EQ(LayoutSceneData{}.opacity.value, game::kControlOpacity);
    EXPECT_EQ(data.size.value, game::kLayoutScale);
    EXPECT_LT(data.size.min, data.size.value);
    EXPECT_GT(data.size.max, data.size.value);
}

TEST(LayoutSceneData, DamagedSettingsKeepTheBuiltInSliderAndAreLogged) {
    engine::Log::setEcho(false);
    const LayoutSceneData defaults;
    struct Case {
        const char* section;
        const char* logged;
        bool opacityKept;  // false: the opacity slider is read from the section
    };
    // A wrong shape or type logs "must"; numbers out of range or order log ": min". The range 0.2
    // to 0.8 with value 0.9 is refused whole, not clamped to 0.8. In the last row only the size is
    // bad, its min being 0.
    const Case cases[] = {
        {R"j({"size": {"min": 0.3, "max": 0.6, "value": 0.4}})j", "controls.opacity is missing", true},
        {R"j({"opacity": "faint"})j", "controls.opacity must", true},
        {R"j({"opacity": {"min": 0.2, "max": 1.0}})j", "controls.opacity must", true},
        {R"j({"opacity": {"min": "0", "max": 1.0, "value": 1.0}})j", "controls.opacity must", true},
        {R"j({"opacity": {"min": 0.2, "max": 1.5, "value": 1.0}})j", "controls.opacity: min", true},
        {R"j({"opacity": {"min": -0.1, "max": 1.0, "value": 1.0}})j", "controls.opacity: min", true},
        {R"j({"opacity": {"min": 0.8, "max": 0.4, "value": 0.5}})j", "controls.opacity: min", true},
        {R"j({"opacity": {"min": 0.2, "max": 0.8, "value": 0.9}})j", "controls.opacity: min", true},
        {R"j({"opacity": {"min": 0.1, "max": 0.9, "value": 0.5}, "size": {"min": 0, "max": 1, "value": 0.5}})j",
         "controls.size: min", false},
    };
    for (const Case& c : cases) {
        // Several rows expect the same text, so a line left by an earlier row could pass for this
        // one's.
        engine::Log::clear();
        const LayoutSceneData data = readLayoutSceneData(json::parse(c.section));
        EXPECT_TRUE(engine::Log::contains(c.logged)) << c.section;
        if (c.opacityKept) {
            EXPECT_EQ(data.opacity.min, defaults.opacity.min) << c.section;
            EXPECT_EQ(data.opacity.max, defaults.opacity.max) << c.section;
            EXPECT_EQ(data.opacity.value, defaults.opacity.value) << c.section;
        } else {
            EXPECT_EQ(data.opacity.value, 0.5f) << c.section;
            EXPECT_EQ(data.size.min, defaults.size.min) << c.section;
            EXPECT_EQ(data.size.value, defaults.size.value) << c.section;
        }
    }
    // The first row again, seen from the other side: a missing opacity does not cost the section
    // its good size.
    const LayoutSceneData sized = readLayoutSceneData(json::parse(R"j({"size": {"min": 0.3, "max": 0.6, "value": 0.4}})j"));
    EXPECT_EQ(sized.size.min, 0.3f);
    EXPECT_EQ(sized.size.max, 0.6f);
    EXPECT_EQ(sized.size.value, 0.4f);
    EXPECT_EQ(readLayoutSceneData(json::array()).size.value, defaults.size.value);
}

// The editor shows all twelve at once: each must be wholly on the screen (or no small drag could
// move it) and clear of the others (or it could not be picked up).
TEST(ControlPlaces, EveryDesignedControlLiesOnTheScreenApartFromTheOthers) {
    struct Box {
        glm::vec2 low, high;
    };
    std::array<Box, game::kLayoutButtonCount> boxes{};
    std::set<std::string> names;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const game::ControlPlace& p = game::kControlPlaces[k];
        // The table holds unscaled sizes around a center. A width of 240 at a scale of 0.5 would
        // reach 60 px to each side.
        const glm::vec2 half = p.size * game::kLayoutScale * 0.5f;
        boxes[k] = {p.position - half, p.position + half};
        EXPECT_GE(boxes[k].low.x, 0.0f) << p.name;
        EXPECT_GE(boxes[k].low.y, 0.0f) << p.name;
        // The far edges are strict while 0 is allowed, the same rule a drag follows: a corner on x
        // = 1280 counts as off the screen.
        EXPECT_LT(boxes[k].high.x, 1280.0f) << p.name;
        EXPECT_LT(boxes[k].high.y, 720.0f) << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        // Controls are looked up by paths such as MainMenu/Layout/name, where a slash would split
        // the name in two.
        EXPECT_EQ(std::string(p.name).find('/'), std::string::npos) << p.name;
        for (std::size_t m = 0; m < k; ++m) {
            // One free axis is enough, and touching counts as apart: 0..100 and 100..200 in x do
            // not overlap. Checking only m < k meets each pair once.
            const bool apart = boxes[k].high.x <= boxes[m].low.x || boxes[m].high.x <= boxes[k].low.x ||
                               boxes[k].high.y <= boxes[m].low.y || boxes[m].high.y <= boxes[k].low.y;
            EXPECT_TRUE(apart) << p.name << " overlaps " << game::kControlPlaces[m].name;
        }
    }
}
