// Timer24hrs: the daily reward panel: whether a reward is due, the countdown to the next, the claim.
#pragma once

#include "engine/core/Component.h"
#include "game/menu/DateTimeExtension.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

class Timer24hrs : public engine::Component {
public:
    // The due reward that "Rewardscore" was last raised for: the "SavedDate" text it was due
    // from, or "" for the first reward of a profile. A reward left unclaimed is the same reward
    // on the next visit and must not count as a new day.
    static constexpr std::string_view kCountedReward = "RewardCounted";
    // Reward days cycle 1..kDays: after the last day comes day 1 again.
    static constexpr int kDays = 5;

    // Scene data, wired by the menu builder.
    engine::Text* txt_timer = nullptr;      // status line: "Claim Your Reward!!" / "No Reward Yet!!"
    engine::Text* txt_timer1 = nullptr;     // countdown to the next reward, "h:m:s"
    engine::Button* Claimbtn = nullptr;     // interactable while a reward is due; calls ClaimReward
    std::vector<engine::Text*> buttons;     // day labels, element d-1 is day d (kDays)
    engine::Text* highscoretext = nullptr;  // coin balance, set after a claim
    std::vector<std::int32_t> dayCoins;     // coins paid on day d at element d-1 (kDays), >= 0
    std::vector<engine::Object*> claimedMarks;  // element d-1 shown while day d of this round is claimed

    // Before the first frame: the first check runs at once and "Rewardscore" is read.
    void start() override;
    // Every frame: marks the label of a day that has just become claimable in red.
    void update() override;

    // Pays the due reward and starts the 24-hour wait; does nothing while none is due.
    void ClaimReward();
    // Decides between due and waiting, then counts down once a second (game time) while waiting.
    engine::Sequence CheckTimer();

    // "h:m:s" of a signed span: hours 0..23 (whole days are not shown), no leading zeros, each
    // component carrying the span's sign.
    static std::string countdownText(std::chrono::system_clock::duration remaining);
    // The reward day 1..kDays of a day counter; 0 for a counter that is not a whole number >= 1.
    static int rewardDay(float counter);
    // How many days of the current round of kDays are claimed, from the day counter alone: the
    // counter rises only once the reward before was claimed, so every day before the counter's
    // day is, and that day too once its reward is paid (`due` false). 0 for an unusable counter.
    static int claimedDays(float counter, bool due);

private:
    void showClaimed();

    float rewards = 0.0f;  // the current reward day counter (a copy of "Rewardscore")
    bool due_ = false;     // the last check found a reward due and it has not been claimed
};

}  // namespace game
