// CountdownPace: how long each step of the start countdown lasts, for a run's ordinary start and a quick retry.
#pragma once

namespace game {

struct CountdownPace {
    double step = 2.5;        // s of game time each of three, two and one is shown
    double goHold = 1.0;      // s "go" is shown before the driving controls and the clock start
    float voicePitch = 1.0f;  // playback rate of the voices, so that each word ends inside its step

    // From the first display to the driving controls.
    constexpr double total() const { return 3.0 * step + goHold; }

    static constexpr CountdownPace ordinary() { return {2.5, 1.0, 1.0f}; }
    // A retry wants the car back under the player's hands at once, but still a fair start: the
    // same four steps in 1.5 s; the spoken words (about 0.55 s each) are sped up to fit 0.4 s.
    static constexpr CountdownPace quick() { return {0.4, 0.3, 1.4f}; }
};

}  // namespace game
