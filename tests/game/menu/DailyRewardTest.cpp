// The daily reward: the stored date's text, the countdown, the day counter and the claim.
#include "MenuTestSupport.h"

#include "engine/ui/Button.h"
#include "game/menu/DateTimeExtension.h"
#include "game/menu/Timer24hrs.h"
#include "game/profile/ProfileStore.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

using game::DateTimeExtension;
using game::ProfileStore;
using game::Timer24hrs;
using menutest::MenuWorld;
using namespace std::chrono_literals;

namespace {

const std::string kPanel = "MainMenu/DailyReward";
const std::string kStatus = kPanel + "/Box/Status";
const std::string kCountdown = kPanel + "/Box/Countdown";

DateTimeExtension::TimePoint localTime(const char* text) {
    engine::Application::Clock::time_point t;
    EXPECT_TRUE(engine::Application::parseLocalTime(text, t)) << text;
    return t;
}

struct RewardWorld : MenuWorld {
    // The device clock at a whole second, so that stored dates compare exactly.
    DateTimeExtension::TimePoint now = localTime("2026-03-07T18:05:09");
    RewardWorld() {
        // Stopped, so that a slow run (sanitizers) cannot move a saved text on by a second.
        engine.app().setClockRunning(false);
        engine.app().setNow(now);
    }
    // A visit to the menu that opens the reward panel.
    void visit() {
        enterMenu();
        click("MainMenu/Home/DailyReward");
        host.runFrames(1);
    }
    std::string dayLabel(int d) { return kPanel + "/Box/Day" + std::to_string(d) + "/Label"; }
    bool red(int d) { return at(dayLabel(d)).get<engine::Text>()->color == glm::vec4(1.0f, 0.0f, 0.0f, 1.0f); }
    engine::Button& claim() { return *at(kPanel + "/Box/Claim").get<engine::Button>(); }
    bool marked(int d) { return at(kPanel + "/Box/Day" + std::to_string(d) + "/Claimed").activeInHierarchy(); }
    // The days shown claimed, as a string of 0s and 1s for days 1..5.
    std::string marks() {
        std::string out;
        for (int d = 1; d <= Timer24hrs::kDays; ++d) {
            out += marked(d) ? '1' : '0';
        }
        return out;
    }
};

}  // namespace

TEST(DateTimeExtension, WritesTheNeutralFormAndReadsExactlyThatBack) {
    const auto t = localTime("2021-03-07T18:05:09");
    EXPECT_EQ(DateTimeExtension::format(t), "03/07/2021 18:05:09");
    EXPECT_EQ(DateTimeExtension::format(t + 999ms), "03/07/2021 18:05:09");  // whole seconds only
    ASSERT_TRUE(DateTimeExtension::parse("03/07/2021 18:05:09").has_value());
    EXPECT_EQ(*DateTimeExtension::parse("03/07/2021 18:05:09"), t);
    EXPECT_EQ(*DateTimeExtension::parse("02/29/2024 23:59:59"), localTime("2024-02-29T23:59:59"));
    for (const char* bad : {"", "3/7/2021 18:05:09", "03/07/2021 18:05:09 ", "2021-03-07T18:05:09",
                            "13/07/2021 18:05:09", "00/07/2021 18:05:09", "02/30/2021 10:00:00",
                            "02/29/2023 10:00:00", "03/07/2021 24:00:00", "03/07/2021 18:60:09",
                            "03/07/2021 18:05:60", "03-07-2021 18:05:09", "ab/cd/efgh ij:kl:mn"}) {
        EXPECT_FALSE(DateTimeExtension::parse(bad).has_value()) << '"' << bad << '"';
    }
}

// The saved date is the device's local time: the same instant reads five hours later in a zone
// five hours east of UTC, and reads back to the same instant there.
TEST(DateTimeExtension, TheSavedDateIsWrittenInTheDevicesLocalTime) {
    const char* previous = std::getenv("TZ");
    const std::string kept = previous != nullptr ? previous : "";
    const auto instant = engine::Application::Clock::from_time_t(1772906709);  // 2026-03-07 18:05:09 UTC
    struct Zone {
        const char* tz;
        const char* text;
    };
    for (const Zone z : {Zone{"UTC0", "03/07/2026 18:05:09"}, Zone{"SKY-5", "03/07/2026 23:05:09"},
                         Zone{"SKY+7", "03/07/2026 11:05:09"}}) {
        setenv("TZ", z.tz, 1);
        tzset();
        EXPECT_EQ(DateTimeExtension::format(instant), z.text) << z.tz;
        ASSERT_TRUE(DateTimeExtension::parse(z.text).has_value()) << z.tz;
        EXPECT_EQ(*DateTimeExtension::parse(z.text), instant) << z.tz;
    }
    if (previous != nullptr) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(DateTimeExtension, AnAbsentOrUnreadableDateReadsAsNow) {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::KeyValueStore::setCurrent(&store);
    engine::Log::setEcho(false);
    const auto now = localTime("2026-01-02T03:04:05");
    EXPECT_EQ(DateTimeExtension::GetSavedDate("SavedDate", now), now);
    DateTimeExtension::SaveDate(now + 90s, "SavedDate");
    EXPECT_EQ(ProfileStore::readText("SavedDate"), "01/02/2026 03:05:35");
    EXPECT_EQ(DateTimeExtension::GetSavedDate("SavedDate", now), now + 90s);
    engine::Log::clear();
    ProfileStore::writeText("SavedDate", "07.03.2021 18:05:09");  // another locale's form
    EXPECT_EQ(DateTimeExtension::GetSavedDate("SavedDate", now), now);
    EXPECT_TRUE(engine::Log::contains("07.03.2021 18:05:09"));
    engine::KeyValueStore::setCurrent(nullptr);
}

TEST(Timer24hrs, CountdownShowsHoursMinutesSecondsWithoutLeadingZerosOrDays) {
    struct Case {
        std::chrono::system_clock::duration span;
        const char* text;
    };
    const std::vector<Case> cases{
        {1h + 2min + 3s, "1:2:3"},        {23h + 59min + 59s + 900ms, "23:59:59"},
        {0s, "0:0:0"},                    {25h + 5s, "1:0:5"},  // a clock set back: whole days hidden
        {-(4min + 12s), "0:-4:-12"},      {10h + 5min + 9s, "10:5:9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Timer24hrs::countdownText(c.span), c.text);
    }
}

TEST(Timer24hrs, DaysRunOneToFiveAndThenStartAgain) {
    const std::vector<std::pair<float, int>> cases{{1.0f, 1}, {2.0f, 2}, {5.0f, 5}, {6.0f, 1},  {7.0f, 2},
                                                   {10.0f, 5}, {11.0f, 1}, {0.0f, 0}, {-1.0f, 0}, {2.5f, 0}};
    for (auto [counter, day] : cases) {
        EXPECT_EQ(Timer24hrs::rewardDay(counter), day) << counter;
    }
}

TEST(Timer24hrs, AFreshProfileOffersDayOneAndMarksItInTheFirstFrame) {
    RewardWorld w;
    w.enterMenu();
    w.click("MainMenu/Home/DailyReward");
    EXPECT_FALSE(ProfileStore::contains("Rewardscore")) << "not before the panel is set up";
    w.host.runFrames(1);
    EXPECT_EQ(w.text(kStatus), "Claim Your Reward!!");
    EXPECT_TRUE(w.claim().interactable);
    EXPECT_EQ(ProfileStore::readFloat("Rewardscore"), 1.0f);
    EXPECT_TRUE(w.red(1));
    for (int d = 2; d <= 5; ++d) {
        EXPECT_FALSE(w.red(d)) << d;
    }
    EXPECT_EQ(ProfileStore::readFloat("Rewards"), 0.0f);
}

TEST(Timer24hrs, AClaimPaysByDayAndStartsTheTwentyFourHourWait) {
    struct Case {
        float counterBefore;  // "Rewardscore" before the visit that finds the reward due
        int day;              // the day offered
        int pays;
    };
    const std::vector<Case> cases{{0, 1, 200}, {1, 2, 300}, {2, 3, 400}, {3, 4, 500}, {4, 5, 600},
                                  // After day 5 the days start again.
                                  {5, 1, 200}, {8, 4, 500}};
    for (const Case& c : cases) {
        RewardWorld w;
        ProfileStore::writeFloat("Rewardscore", c.counterBefore);
        ProfileStore::writeText("SavedDate", DateTimeExtension::format(w.now - 1h));
        ProfileStore::writeInt("coins", 50);
        w.visit();
        EXPECT_EQ(ProfileStore::readFloat("Rewardscore"), c.counterBefore + 1);
        EXPECT_TRUE(w.red(c.day)) << "day " << c.day;
        w.click(kPanel + "/Box/Claim");
        EXPECT_EQ(ProfileStore::readInt("coins"), 50 + c.pays) << "day " << c.day;
        EXPECT_EQ(w.text(kPanel + "/Box/Balance/Value"), std::to_string(50 + c.pays));
        EXPECT_EQ(w.text(kStatus), "No Reward Yet!!");
        EXPECT_FALSE(w.claim().interactable);
        EXPECT_EQ(ProfileStore::readText("SavedDate"), DateTimeExtension::format(w.now + 24h));
        // A second later, at the countdown's next once-a-second refresh, it shows the wait left.
        w.engine.app().advanceClock(1s);
        w.host.runFrames(61);
        EXPECT_EQ(w.text(kCountdown), "23:59:59");
        // A second claim of the same reward pays nothing.
        w.at(kPanel).get<Timer24hrs>()->ClaimReward();
        EXPECT_EQ(ProfileStore::readInt("coins"), 50 + c.pays);
    }
}

TEST(Timer24hrs, ASavedDateOfExactlyNowIsDueAndOneSecondLaterIsNot) {
    for (const auto offset : {0s, 1s}) {
        RewardWorld w;
        ProfileStore::writeText("SavedDate", DateTimeExtension::format(w.now + offset));
        w.visit();
        EXPECT_EQ(w.text(kStatus), offset == 0s ? "Claim Your Reward!!" : "No Reward Yet!!");
        EXPECT_EQ(w.claim().interactable, offset == 0s);
        EXPECT_EQ(ProfileStore::readFloat("Rewardscore"), offset == 0s ? 1.0f : 0.0f);
    }
}

TEST(Timer24hrs, TheCountdownTicksOnceASecondAndAWaitingRewardOpensOnlyAtTheNextVisit) {
    RewardWorld w;
    ProfileStore::writeText("SavedDate", DateTimeExtension::format(w.now + 1h + 2min + 3s));
    // Half a second of margin: the device clock runs on in real time while the test runs.
    w.engine.app().setNow(w.now - 500ms);
    w.visit();
    EXPECT_EQ(w.text(kCountdown), "1:2:3");
    w.engine.app().advanceClock(2s);
    w.seconds(1.0);
    EXPECT_EQ(w.text(kCountdown), "1:2:1");
    // The due moment passes while the panel stays open: it stays waiting, the last text
    // showing the overshoot.
    w.engine.app().advanceClock(1h + 2min + 10s);
    w.seconds(2.0);
    EXPECT_EQ(w.text(kStatus), "No Reward Yet!!");
    EXPECT_FALSE(w.claim().interactable);
    EXPECT_EQ(w.text(kCountdown), "0:0:-8");
    w.visit();
    EXPECT_EQ(w.text(kStatus), "Claim Your Reward!!");
}

TEST(Timer24hrs, VisitsWithoutAClaimAdvanceTheDayOnlyOnce) {
    RewardWorld w;
    for (int visit = 0; visit < 4; ++visit) {
        w.visit();
        EXPECT_EQ(ProfileStore::readFloat("Rewardscore"), 1.0f) << "visit " << visit;
        EXPECT_TRUE(w.red(1)) << "visit " << visit;
    }
    w.click(kPanel + "/Box/Claim");
    EXPECT_EQ(ProfileStore::readInt("coins"), 200);
    // The next day's reward is a new one: it counts once, however often it is looked at.
    w.engine.app().advanceClock(24h);
    w.visit();
    w.visit();
    EXPECT_EQ(ProfileStore::readFloat("Rewardscore"), 2.0f);
    EXPECT_TRUE(w.red(2));
    w.click(kPanel + "/Box/Claim");
    EXPECT_EQ(ProfileStore::readInt("coins"), 500);
}

TEST(Timer24hrs, AnUnreadableSavedDateMakesTheRewardDue) {
    RewardWorld w;
    ProfileStore::writeText("SavedDate", "not a date");
    w.visit();
    EXPECT_EQ(w.text(kStatus), "Claim Your Reward!!");
    EXPECT_TRUE(engine::Log::contains("not a date"));
    w.click(kPanel + "/Box/Claim");
    EXPECT_EQ(ProfileStore::readInt("coins"), 200);
    EXPECT_EQ(ProfileStore::readText("SavedDate"), DateTimeExtension::format(w.now + 24h));
}

TEST(Timer24hrs, TheDaysOfThisRoundAlreadyClaimedAreMarked) {
    struct Case {
        float counter;    // "Rewardscore" stored; < 0: the key is absent, as in an old profile
        bool due;         // the next reward is open (else the last one was just claimed)
        const char* marks;  // before a claim, then after it
        const char* afterClaim;
    };
    const std::vector<Case> cases{
        {-1.0f, true, "00000", "10000"},   // a fresh or old profile: none claimed yet
        {2.0f, true, "11000", "11100"},    // day 3 open: days 1 and 2 were paid
        {3.0f, false, "11100", "11100"},   // waiting after day 3's claim
        {5.0f, false, "11111", "11111"},   // the round's last day paid
        {5.0f, true, "00000", "10000"},    // a new round starts with none marked
        {-1.0f, false, "00000", "00000"},  // a wait stored without any counter: nothing to mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << (c.due ? " due" : " waiting"));
        RewardWorld w;
        if (c.counter >= 0.0f) {
            ProfileStore::writeFloat("Rewardscore", c.counter);
            ProfileStore::writeText("RewardCounted", DateTimeExtension::format(w.now - 1h));
        }
        ProfileStore::writeText("SavedDate", DateTimeExtension::format(c.due ? w.now - 2h : w.now + 2h));
        w.visit();
        EXPECT_EQ(w.marks(), c.marks);
        w.click(kPanel + "/Box/Claim");
        EXPECT_EQ(w.marks(), c.afterClaim);
    }
}

