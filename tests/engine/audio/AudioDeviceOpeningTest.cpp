// The sound device opened on a worker thread: what plays before it is there goes on silently and
// carries over to it; without a device the mixer stays silent and says why.
#include "AudioTestSupport.h"

#include <future>
#include <string>
#include <thread>

using namespace audiotest;

namespace {

constexpr double kTick = static_cast<double>(kFramesPerTick) / engine::kAudioSampleRate;  // s of audio per frame

// A device that opens only when the test lets it: an offline backend, or none with an error.
class GatedDevice {
public:
    explicit GatedDevice(bool present) : present_(present) {}
    engine::AudioDeviceOpener::OpenFunction opener() {
        return [this, gate = gate_.get_future().share()](std::string& error) -> std::unique_ptr<engine::AudioBackend> {
            gate.wait();
            if (!present_) {
                error = "no audio output device: the test has none";
                return nullptr;
            }
            auto device = std::make_unique<engine::OfflineAudioBackend>();
            opened_ = device.get();
            return device;
        };
    }
    void open() { gate_.set_value(); }
    engine::OfflineAudioBackend* opened() const { return opened_; }

private:
    bool present_;
    std::promise<void> gate_;
    engine::OfflineAudioBackend* opened_ = nullptr;
};

TEST(AudioDeviceOpening, ASoundPlayedBeforeTheDeviceIsThereCarriesOverToIt) {
    AudioRig rig;
    GatedDevice device(true);
    rig.mixer().openBackendInBackground(device.opener());
    auto& s = rig.speaker();
    s.clip = rampClip(engine::kAudioSampleRate, 1.0f / engine::kAudioSampleRate);  // sample n = n / 44100
    s.play();
    rig.frames(6);  // the device is still being looked for: the sound goes on silently
    EXPECT_TRUE(rig.mixer().openingBackend());
    EXPECT_STREQ(rig.mixer().backendName(), "silent");
    EXPECT_NEAR(s.time(), 6 * kTick, 1e-9);

    device.open();
    rig.mixer().finishOpeningBackend();  // as the first frame after the worker is done would
    EXPECT_FALSE(rig.mixer().openingBackend());
    ASSERT_NE(device.opened(), nullptr);
    EXPECT_EQ(&rig.mixer().backend(), device.opened());
    // The device plays on from where the silent mix had got to, not from the clip's start (past
    // the few milliseconds in which a voice picked up mid-clip fades in).
    constexpr int kAfterFade = 300;
    const std::vector<float> mix = device.opened()->render(kAfterFade + 1);
    ASSERT_EQ(mix.size(), 2u * (kAfterFade + 1));
    EXPECT_NEAR(mix[2 * kAfterFade], static_cast<float>(6 * kTick + kAfterFade / double(engine::kAudioSampleRate)), 1e-4);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioDeviceOpening, TheFrameAfterTheWorkerIsDoneSwitchesToTheDevice) {
    AudioRig rig;
    GatedDevice device(true);
    rig.mixer().openBackendInBackground(device.opener());
    device.open();
    // Whichever frame sees the worker done switches; none of them waits for it.
    for (int i = 0; i < 2000 && rig.mixer().openingBackend(); ++i) {
        rig.frames(1);
        std::this_thread::yield();
    }
    EXPECT_FALSE(rig.mixer().openingBackend());
    EXPECT_STREQ(rig.mixer().backendName(), "offline");
}

TEST(AudioDeviceOpening, WithoutADeviceTheMixerStaysSilentAndSaysWhy) {
    AudioRig rig;
    engine::Log::clear();
    GatedDevice device(false);
    rig.mixer().openBackendInBackground(device.opener());
    auto& s = rig.speaker();
    s.clip = secondsClip(0.1);
    s.play();
    rig.frames(2);
    device.open();
    EXPECT_FALSE(rig.mixer().finishOpeningBackend());
    EXPECT_TRUE(engine::Log::contains("no audio output device: the test has none; sound stays off"));
    EXPECT_STREQ(rig.mixer().backendName(), "silent");
    rig.frames(5);  // 0.1 s in all: the clip ends by game frames as it always did
    EXPECT_FALSE(s.isPlaying());
}

// The window closes (or the engine ends) while the device is still being looked for: the worker
// is waited for, and a device it opened is closed rather than left running.
TEST(AudioDeviceOpening, GoingSilentOrEndingWhileOpeningWaitsForTheWorker) {
    GatedDevice first(true);
    {
        AudioRig rig;
        rig.mixer().openBackendInBackground(first.opener());
        std::thread opener([&] { first.open(); });
        rig.mixer().useSilentBackend();
        opener.join();
        EXPECT_FALSE(rig.mixer().openingBackend());
        EXPECT_STREQ(rig.mixer().backendName(), "silent");
    }
    GatedDevice second(true);
    {
        AudioRig rig;
        rig.mixer().openBackendInBackground(second.opener());
        second.open();
    }  // the rig's engine ends with the open pending
    EXPECT_NE(second.opened(), nullptr);
}

}  // namespace
