// Time: the frame's clocks, the global time scale and the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr double kFixedStep = 0.02;       // physics step, s of game time
    static constexpr double kMaxFrameTime = 1.0 / 3;  // longest real frame counted, s

    // Game frame time, s (real × time scale); inside fixedUpdate the physics step length.
    float deltaTime() const { return static_cast<float>(inFixedStep_ ? kFixedStep : gameDelta_); }
    // Real frame time, s, capped at kMaxFrameTime.
    float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    // Game time since the engine started, s.
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // 0 pauses game time (no fixed steps, game-time waits stand still); 1 is normal speed.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Called by the engine: starts a frame of `realDelta` seconds and returns the number of
    // fixed steps it holds.
    int beginFrame(double realDelta);
    // Starts a frame of exactly one fixed step of game time and real time, whatever the time
    // scale, leaving the accumulator as it was (Engine::runStepFrames). Returns 1.
    int beginStepFrame();
    void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }
    double gameDelta() const { return gameDelta_; }
    double realDelta() const { return realDelta_; }

private:
    double gameDelta_ = 0.0;
    double realDelta_ = 0.0;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
