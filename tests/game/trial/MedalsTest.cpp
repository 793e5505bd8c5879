// Medals from a level's medal times, and the medal times from an author time.
#include "game/trial/Medals.h"

#include <gtest/gtest.h>

namespace {

using game::MedalTimes;
using game::trial::Medal;
using game::trial::medalFor;

TEST(Medals, FromTheMedalTimes) {
    const MedalTimes times{30.0f, 32.4f, 36.0f, 42.0f};
    const std::pair<double, Medal> cases[] = {
        {25.0, Medal::Author}, {30.0, Medal::Author},   {30.004, Medal::Author}, {30.01, Medal::Gold},
        {32.4, Medal::Gold},   {32.41, Medal::Silver},  {36.0, Medal::Silver},   {41.99, Medal::Bronze},
        {42.0, Medal::Bronze}, {42.01, Medal::None},    {500.0, Medal::None},
    };
    for (const auto& [t, medal] : cases) {
        EXPECT_EQ(medalFor(times, t), medal) << t;
    }
}

TEST(Medals, FollowFromTheAuthorTimeAndStayInsideTheLimit) {
    const MedalTimes m = game::trial::medalsFromAuthor(50.0, 120.0);
    EXPECT_FLOAT_EQ(m.author, 50.0f);
    EXPECT_FLOAT_EQ(m.gold, 54.0f);
    EXPECT_FLOAT_EQ(m.silver, 60.0f);
    EXPECT_FLOAT_EQ(m.bronze, 70.0f);
    // A tight limit holds bronze, and so silver, to it.
    const MedalTimes tight = game::trial::medalsFromAuthor(50.0, 58.0);
    EXPECT_FLOAT_EQ(tight.bronze, 58.0f);
    EXPECT_FLOAT_EQ(tight.silver, 58.0f);
    EXPECT_FLOAT_EQ(tight.gold, 54.0f);
    // Rounded up to the hundredth, so the author's own run earns the author medal.
    const MedalTimes odd = game::trial::medalsFromAuthor(41.234, 120.0);
    EXPECT_FLOAT_EQ(odd.author, 41.24f);
    EXPECT_EQ(medalFor(odd, 41.234), Medal::Author);
}

TEST(Medals, NextMedalUpAndNames) {
    EXPECT_EQ(game::trial::nextMedal(Medal::None), Medal::Bronze);
    EXPECT_EQ(game::trial::nextMedal(Medal::Gold), Medal::Author);
    EXPECT_FALSE(game::trial::nextMedal(Medal::Author).has_value());
    EXPECT_EQ(game::trial::medalName(Medal::Silver), "silver");
    EXPECT_FALSE(game::trial::medalTime({}, Medal::None).has_value());
}

}  // namespace
