// Application: process-wide services: quit, frame rate, screen awake, web pages, the clock.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    using Clock = std::chrono::system_clock;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Frames per second the window host aims for; 0 or less: as the display's refresh allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // While set, the window host holds off the screen saver.
    bool keepScreenAwake() const { return keepScreenAwake_; }
    void setKeepScreenAwake(bool awake) { keepScreenAwake_ = awake; }

    // Opens an http or https address in the desktop's browser. Anything else is refused (and
    // logged). The address reaches `xdg-open` as one argument; no shell ever sees it.
    bool openUrl(std::string_view url);
    // Replaces the launcher (tests record what would be opened instead of starting a browser).
    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    static bool isWebAddress(std::string_view url);

    // The device clock: the system clock shifted by an offset that the console and tests set.
    // Stopped, it stands at one moment and moves only when told (tests that compare texts to the
    // second must not depend on how fast the machine is).
    Clock::time_point now() const { return clockRunning_ ? Clock::now() + offset_ : stoppedAt_; }
    void setNow(Clock::time_point t) {
        offset_ = std::chrono::duration_cast<Clock::duration>(t - Clock::now());
        stoppedAt_ = t;
    }
    void advanceClock(Clock::duration d) {
        offset_ += d;
        stoppedAt_ += d;
    }
    void setClockRunning(bool running) {
        if (running == clockRunning_) {
            return;
        }
        if (running) {
            offset_ = std::chrono::duration_cast<Clock::duration>(stoppedAt_ - Clock::now());
        } else {
            stoppedAt_ = now();
        }
        clockRunning_ = running;
    }
    bool clockRunning() const { return clockRunning_; }
    // Parses "YYYY-MM-DDTHH:MM:SS" as local time; false when it is not that form.
    static bool parseLocalTime(std::string_view text, Clock::time_point& out);

private:
    static bool launchBrowser(const std::string& url);

    bool quitRequested_ = false;
    bool keepScreenAwake_ = false;
    int targetFrameRate_ = 60;
    Clock::duration offset_{0};
    Clock::time_point stoppedAt_{};
    bool clockRunning_ = true;
    std::function<bool(const std::string&)> urlOpener_;
};

}  // namespace engine
