// ReplayPlayback: a recorded run fed back into the car step by step, checked against its poses.
#pragma once

#include "game/replay/Replay.h"

#include <string>

namespace game {

// What a playback found.
enum class PlaybackVerdict {
    Playing,     // under way, nothing wrong yet
    Reproduced,  // reached the recorded finish (or the end of an unfinished run) with every pose the same
    Diverged,    // a pose or the finish step came out otherwise
    Refused,     // never played: the replay does not belong to this game, course or car
};

class ReplayPlayback {
public:
    explicit ReplayPlayback(Replay replay) : replay_(std::move(replay)) {}

    const Replay& replay() const { return replay_; }
    PlaybackVerdict verdict() const { return verdict_; }
    // Why it diverged or was refused; what it reproduced when it did.
    const std::string& message() const { return message_; }
    bool over() const { return verdict_ != PlaybackVerdict::Playing; }

    // Before step `step`, with the car at `pose`: puts the recorded inputs of the step into `in`
    // (nothing pressed past the recording's end) and checks the pose where one was sampled.
    void feed(int step, const PoseSample& pose, vehicle::DriveInputs& in);
    // The physics of step `step` crossed the finish.
    void finishedAt(int step);
    void refuse(std::string why);

private:
    void diverge(std::string why);

    Replay replay_;
    PlaybackVerdict verdict_ = PlaybackVerdict::Playing;
    std::string message_;
};

}  // namespace game
