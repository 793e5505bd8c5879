/*
 * Checks the smaller levels that mipChainBelow derives from a Texture, both their sizes and their
 * RGBA bytes. The full-size picture is not part of the result, so index 0 is the half-size level
 * and a one-pixel texture gives an empty list. One test works through uneven values by hand, the
 * other sends a flat color through odd sizes.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

namespace {

using engine::mipChainBelow;
using engine::Texture;

TEST(MipChain, EachLevelIsTheRoundedMeanOfTheTwoByTwoAboveItDownToOnePixel) {
    Texture t(4, 2, glm::u8vec4(0));
    // Left half: red 0, 10 / 20, 31; right half all 255 in alpha only.
    t.setPixel(0, 0, {0, 0, 0, 0});
    t.setPixel(1, 0, {10, 0, 0, 0});
    t.setPixel(0, 1, {20, 0, 0, 0});
    t.setPixel(1, 1, {31, 0, 0, 0});
    for (int x = 2; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            t.setPixel(x, y, {0, 0, 0, 255});
        }
    }
    const auto levels = mipChainBelow(t);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    const std::vector<std::uint8_t> half = {15, 0, 0, 0, 0, 0, 0, 255};  // (0 + 10 + 20 + 31 + 2) / 4 = 15
    EXPECT_EQ(levels[0].pixels, half);
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    // The 2x1 level has no second row, so its only row counts twice: red 15 and 0 give 32 / 4 = 8.
    const std::vector<std::uint8_t> last = {8, 0, 0, 128};  // (15 + 15 + 0 + 0 + 2) / 4, (255 · 2 + 2) / 4
    EXPECT_EQ(levels[1].pixels, last);
}

TEST(MipChain, OddSizesAverageTheirLastColumnAndRowWithThemselves) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    // Sizes halve rounding down but stay at least 1, so 5x1 goes to 2x1 and then to 1x1.
    const Case cases[] = {
        {3, 3, {{1, 1}}},
        {5, 1, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        Texture t(c.width, c.height, glm::u8vec4(200, 100, 50, 255));
        const auto levels = mipChainBelow(t);
        // A wrong count must end the test here, because the loop indexes c.sizes by level.
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            ASSERT_EQ(levels[i].pixels.size(), static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
            for (std::size_t p = 0; p < levels[i].pixels.size(); p += 4) {
                EXPECT_EQ(levels[i].pixels[p], 200) << "a flat color stays the same at every level";
                EXPECT_EQ(levels[i].pixels[p + 3], 255);
            }
        }
    }
}

}  // namespace
