/*
 * Runs the daily reward from the profile: a check compares the saved opening time with the clock,
 * then either offers the reward or counts down. A due reward raises the stored day counter once
 * and sets a one-shot flag, which the next update uses to colour the day's label. Claiming pays
 * the coins, stores a new opening time and starts the check again. The due state is shared by the
 * check, the claim and the claimed marks.
 */
#include "game/menu/Timer24hrs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/CoinBalance.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void Timer24hrs::start() {
    startSequence(CheckTimer());
    // Needed when the check finds no due reward, because only its due branch sets this copy.
    rewards = ProfileStore::readFloat(ProfileKeys::kRewardscore);
}

engine::Sequence Timer24hrs::CheckTimer() {
    const DateTimeExtension::TimePoint saved =
        DateTimeExtension::GetSavedDate(ProfileKeys::kSavedDate, engine().app().now());
    auto remaining = saved - engine().app().now();
    if (remaining > remaining.zero()) {
        due_ = false;
        if (txt_timer != nullptr) {
            txt_timer->text = "No Reward Yet!!";
        }
        if (Claimbtn != nullptr) {
            Claimbtn->interactable = false;
        }
    } else {
        due_ = true;
        if (txt_timer != nullptr) {
            txt_timer->text = "Claim Your Reward!!";
        }
        if (Claimbtn != nullptr) {
            Claimbtn->interactable = true;
        }
        ProfileStore::writeFloat(ProfileKeys::kRewards, 1.0f);
        // One day per due reward: a visit that finds the same unclaimed reward again keeps the
        // counter where the first visit put it.
        const std::string dueFrom =
            ProfileStore::contains(ProfileKeys::kSavedDate) ? ProfileStore::readText(ProfileKeys::kSavedDate) : "";
        float r = ProfileStore::readFloat(ProfileKeys::kRewardscore);
        // The contains test tells a profile that has never counted a reward from one that counted
        // its first, which was due from no stored date.
        if (!ProfileStore::contains(kCountedReward) || ProfileStore::readText(kCountedReward) != dueFrom) {
            r = r + 1.0f;
            ProfileStore::writeFloat(ProfileKeys::kRewardscore, r);
            ProfileStore::writeText(kCountedReward, dueFrom);
        }
        rewards = r;
    }
    // Must follow the branches above, since the marks depend on both due_ and the stored counter
    // they set.
    showClaimed();
    while (remaining > remaining.zero()) {
        remaining = saved - engine().app().now();
        if (txt_timer1 != nullptr) {
            txt_timer1->text = countdownText(remaining);
        }
        co_await engine::seconds(1.0);
    }
}

void Timer24hrs::update() {
    if (ProfileStore::readFloat(ProfileKeys::kRewards) != 1.0f) {
        return;
    }
    const int day = rewardDay(rewards);
    if (day >= 1 && static_cast<std::size_t>(day) <= buttons.size() && buttons[day - 1] != nullptr) {
        buttons[day - 1]->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    // Clears the flag so the colouring happens once per check; it is cleared even if the day has
    // no label.
    ProfileStore::writeFloat(ProfileKeys::kRewards, 0.0f);
}

void Timer24hrs::ClaimReward() {
    // The button is only interactable while due; this also holds for any other caller, so one
    // due reward can never be paid twice.
    if (!due_) {
        engine::Log::info("menu", "no daily reward is due");
        return;
    }
    due_ = false;
    const int day = rewardDay(rewards);
    // A day outside the table pays 0, yet the 24-hour wait still starts.
    const std::int64_t pay =
        day >= 1 && static_cast<std::size_t>(day) <= dayCoins.size() ? dayCoins[static_cast<std::size_t>(day - 1)] : 0;
    const std::int32_t coins = addCoins(ProfileStore::readInt(ProfileKeys::kCoins), pay);
    ProfileStore::writeInt(ProfileKeys::kCoins, coins);
    if (highscoretext != nullptr) {
        highscoretext->text = std::to_string(coins);
    }
    // Must be stored before the check restarts: with the old date still in place the same reward
    // would be found due again.
    DateTimeExtension::SaveDate(engine().app().now() + std::chrono::minutes(1440), ProfileKeys::kSavedDate);
    // Ends the earlier check, so two countdowns never write the same text.
    stopAllSequences();
    startSequence(CheckTimer());
}

void Timer24hrs::showClaimed() {
    const int claimed = claimedDays(ProfileStore::readFloat(ProfileKeys::kRewardscore), due_);
    for (std::size_t d = 0; d < claimedMarks.size(); ++d) {
        if (claimedMarks[d] != nullptr) {
            claimedMarks[d]->setActive(static_cast<int>(d) < claimed);
        }
    }
}

int Timer24hrs::claimedDays(float counter, bool due) {
    const int day = rewardDay(counter);
    if (day == 0) {
        return 0;
    }
    // Counter 8 is day 3: two marks while it is due, three once paid. Counter 6 is day 1, so a due
    // reward there clears the whole row.
    return due ? day - 1 : day;
}

std::string Timer24hrs::countdownText(std::chrono::system_clock::duration remaining) {
    // Truncated toward zero, like each component of the span.
    const long long total = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    // 3725 s gives "1:2:5".
    return fmt::format("{}:{}:{}", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

int Timer24hrs::rewardDay(float counter) {
    // The negated comparison also rejects NaN, and the upper bound rejects infinity, which equals
    // its own floor and could not be cast below.
    if (!(counter >= 1.0f) || counter != std::floor(counter) || counter > 1.0e9f) {
        return 0;
    }
    const auto whole = static_cast<long long>(counter);
    // Shifting by one before the remainder keeps day 5 from becoming 0: counter 5 gives 5, counter
    // 6 gives 1.
    return static_cast<int>((whole - 1) % kDays) + 1;
}

}  // namespace game
