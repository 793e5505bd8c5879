#include "game/content/MusicLoop.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <future>
#include <utility>
#include <vector>

namespace game {

using engine::AudioClipRef;
using namespace engine::synth;

namespace {

constexpr double kBeat = 0.5;  // s, at 120 beats per minute
constexpr double kStep = kBeat / 4.0;  // a sixteenth, s
constexpr int kBars = 8;
constexpr double kBar = 4.0 * kBeat;
constexpr double kLength = kBars * kBar;  // s

// The progression, one chord a bar: C G Am F | C G F G; the last G leads back into the first C.
struct Chord {
    int bass;                  // MIDI note of the bass root
    std::array<int, 3> tones;  // MIDI notes of the pad, close voicing around middle C
};
constexpr std::array<Chord, kBars> kChords{{
    {36, {60, 64, 67}},
    {43, {59, 62, 67}},
    {45, {60, 64, 69}},
    {41, {60, 65, 69}},
    {36, {60, 64, 67}},
    {43, {59, 62, 67}},
    {41, {60, 65, 69}},
    {43, {59, 62, 67}},
}};

struct Note {
    int bar;
    int step;    // sixteenth within the bar, 0..15
    int length;  // sixteenths
    int pitch;   // MIDI
};
// The tune: a call in bars 1-4 and its answer in bars 5-8, ending on D so that it falls back to
// the E it starts on.
constexpr std::array<Note, 41> kMelody{{
    {0, 0, 3, 76}, {0, 4, 2, 79}, {0, 6, 2, 81}, {0, 8, 4, 79}, {0, 12, 2, 76}, {0, 14, 2, 74},
    {1, 0, 3, 74}, {1, 4, 2, 71}, {1, 6, 2, 74}, {1, 8, 6, 79},
    {2, 0, 3, 84}, {2, 4, 2, 83}, {2, 6, 2, 81}, {2, 8, 4, 76}, {2, 12, 2, 81}, {2, 14, 2, 79},
    {3, 0, 4, 77}, {3, 4, 2, 81}, {3, 6, 2, 79}, {3, 8, 2, 77}, {3, 10, 2, 76}, {3, 12, 4, 74},
    {4, 0, 3, 76}, {4, 4, 2, 79}, {4, 6, 2, 84}, {4, 8, 2, 83}, {4, 10, 2, 84}, {4, 12, 4, 79},
    {5, 0, 3, 83}, {5, 4, 2, 81}, {5, 6, 2, 79}, {5, 8, 4, 74}, {5, 12, 4, 79},
    {6, 0, 3, 81}, {6, 4, 2, 84}, {6, 6, 2, 81}, {6, 8, 2, 77}, {6, 10, 2, 79}, {6, 12, 4, 81},
    {7, 0, 6, 79}, {7, 8, 8, 74},
}};

// Arpeggio: which chord tone (0-2, then 3-4 an octave up) each sixteenth plays.
constexpr std::array<int, 16> kArpPattern{0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3};

double barStart(int bar) { return kBar * bar; }

// A stereo buffer that wraps around: whatever is added past the end lands at the start, which
// is what makes the loop seamless.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t frames) : frames_(frames), samples_(2 * frames, 0.0f) {}
    std::size_t frames() const { return frames_; }
    std::size_t wrap(std::size_t frame) const { return frame % frames_; }
    void add(std::size_t frame, float left, float right) {
        samples_[2 * frame] += left;
        samples_[2 * frame + 1] += right;
    }
    float left(std::size_t frame) const { return samples_[2 * frame]; }
    float right(std::size_t frame) const { return samples_[2 * frame + 1]; }
    std::vector<float>& samples() { return samples_; }

private:
    std::size_t frames_;
    std::vector<float> samples_;
};

// Adds a mono one-shot at `seconds`, with pan -1 (left) .. 1 (right).
void place(LoopBuffer& out, const std::vector<float>& hit, double seconds, float gain, double pan) {
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    const float gl = gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    const float gr = gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    std::size_t frame = out.wrap(framesFor(seconds));
    for (float v : hit) {
        out.add(frame, v * gl, v * gr);
        if (++frame == out.frames()) {
            frame = 0;
        }
    }
}

std::vector<float> kickHit() {
    auto s = silence(0.3);
    Oscillator osc;
    Noise noise(61);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        osc.setFrequency(48.0 + 110.0 * std::exp(-t / 0.028));
        const float body = osc.sine() * static_cast<float>(std::exp(-t / 0.13));
        const float click = 0.25f * noise.next() * static_cast<float>(std::exp(-t / 0.0015));
        s[f] = (body + click) * ramp(t, 0.0, 0.001);
    }
    fadeEdges(s, 1, 0.0, 0.02);
    return s;
}

std::vector<float> clapHit() {
    auto s = silence(0.3);
    Noise noise(67);
    Svf band;
    band.set(1500.0, 0.9);
    DampedSine tone;
    tone.start(200.0, 0.04, 0.35f);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        // Three quick claps and a short room tail, as hands never meet only once.
        double level = 0.0;
        for (double at : {0.0, 0.011, 0.022}) {
            if (t >= at) {
                level += std::exp(-(t - at) / 0.004);
            }
        }
        if (t >= 0.022) {
            level += 0.6 * std::exp(-(t - 0.022) / 0.07);
        }
        band.process(noise.next());
        s[f] = (band.band() * static_cast<float>(level) * 1.6f + tone.next()) * ramp(t, 0.0, 0.0005);
    }
    fadeEdges(s, 1, 0.0, 0.03);
    return s;
}

std::vector<float> hatHit(double decay, std::uint32_t seed) {
    auto s = silence(std::min(0.5, decay * 6.0));
    Noise noise(seed);
    Svf high;
    high.set(7500.0, 0.7);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        high.process(noise.next());
        s[f] = high.high() * ramp(t, 0.0, 0.0005) * static_cast<float>(std::exp(-t / decay));
    }
    fadeEdges(s, 1, 0.0, 0.01);
    return s;
}

void addDrums(LoopBuffer& out) {
    const auto kick = kickHit();
    const auto clap = clapHit();
    const auto closed = hatHit(0.018, 71);
    const auto open = hatHit(0.12, 73);
    const int beats = static_cast<int>(kLength / kBeat);
    for (int b = 0; b < beats; ++b) {
        const double t = b * kBeat;
        place(out, kick, t, 0.65f, 0.0);
        if (b % 2 == 1) {
            place(out, clap, t, 0.42f, -0.1);
        }
        // An open hat on the last off-beat of every second bar lifts into the next phrase.
        const bool lift = (b % 8) == 7;
        place(out, lift ? open : closed, t + 2 * kStep, lift ? 0.2f : 0.22f, 0.3);
        place(out, closed, t + kStep, 0.07f, 0.35);
        place(out, closed, t + 3 * kStep, 0.07f, 0.35);
    }
}

// Side-chain pump: everything sustained dips on each kick and swells back, the lift that makes
// a four-on-the-floor track feel like it moves. One beat of it, as a table.
std::vector<float> duckTable() {
    std::vector<float> table(framesFor(kBeat));
    for (std::size_t f = 0; f < table.size(); ++f) {
        table[f] = static_cast<float>(1.0 - 0.5 * std::exp(-static_cast<double>(f) / kRate / 0.09));
    }
    return table;
}

// What one bar of a chord sounds like apart from the drums and the tune: the bass, the pad and
// the arpeggio. Bars of the same chord sound the same, so each chord is made once.
struct BarStem {
    std::vector<float> dry;   // stereo, a bar plus the tails of its last notes
    std::vector<float> send;  // stereo, what goes to the echo
};

constexpr double kStemTail = 0.5;  // s

void addBassNotes(BarStem& stem, const Chord& chord) {
    for (int i = 0; i < 8; ++i) {
        const double held = 0.19;
        const double hz = noteHz(chord.bass + (i % 2 == 1 ? 12 : 0));
        Oscillator saw, square;
        saw.setFrequency(hz);
        square.setFrequency(hz * 1.004);
        Svf filter;
        Envelope env(held, 0.003, 0.1, 0.6f, 0.035);
        const std::size_t first = framesFor(i * 2 * kStep);
        const std::size_t count = framesFor(held + 0.04);
        for (std::size_t k = 0; k < count; ++k) {
            if ((k & 15) == 0) {
                filter.set(250.0 + 1600.0 * std::exp(-static_cast<double>(k) / kRate / 0.07), 1.4);
            }
            filter.process(0.6f * saw.saw() + 0.4f * square.square());
            const float v = 0.5f * filter.low() * env.next();
            stem.dry[2 * (first + k)] += v;
            stem.dry[2 * (first + k) + 1] += v;
        }
    }
}

void addPadChord(BarStem& stem, const Chord& chord, const std::vector<float>& duck) {
    // Each chord tone twice, detuned and split left and right: a wide, slowly beating pad.
    std::array<Oscillator, 3> left, right;
    for (std::size_t n = 0; n < 3; ++n) {
        left[n].setFrequency(noteHz(chord.tones[n] - 0.08));
        right[n].setFrequency(noteHz(chord.tones[n] + 0.08));
        left[n].setPhase(0.31 * static_cast<double>(n));
        right[n].setPhase(0.57 * static_cast<double>(n));
    }
    Svf filterL, filterR;
    filterL.set(1800.0, 0.6);
    filterR.set(1800.0, 0.6);
    const double held = kBar - 0.1;
    Envelope env(held, 0.12, 0.4, 0.75f, 0.35);
    const std::size_t count = framesFor(held + 0.35);
    std::size_t beatFrame = 0;
    for (std::size_t k = 0; k < count; ++k) {
        filterL.process(left[0].saw() + left[1].saw() + left[2].saw());
        filterR.process(right[0].saw() + right[1].saw() + right[2].saw());
        const float g = 0.1f * env.next() * duck[beatFrame];
        if (++beatFrame == duck.size()) {
            beatFrame = 0;
        }
        stem.dry[2 * k] += filterL.low() * g;
        stem.dry[2 * k + 1] += filterR.low() * g;
    }
}

// A plucked synth note, used by the arpeggio and the tune.
struct Pluck {
    double start, held, hz;
    float gain;
    double pan;
    float sendLevel;
    bool lead;  // the tune: softer attack, a blend of square and triangle, vibrato
};

// A note made but not yet placed: its mono samples and where and how loud they go.
struct RenderedNote {
    std::size_t start;  // frame
    float left, right;  // gains
    float sendLevel;    // share of it that goes to the echo
    std::vector<float> samples;
};

RenderedNote renderPluck(const Pluck& p) {
    const double angle = (p.pan + 1.0) * std::numbers::pi / 4.0;
    RenderedNote note{framesFor(p.start), p.gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2),
                      p.gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2), p.sendLevel, {}};
    const double release = p.lead ? 0.09 : 0.06;
    note.samples.resize(framesFor(p.held + release));
    Oscillator osc, body;
    osc.setFrequency(p.hz);
    body.setFrequency(p.hz);
    Envelope env = p.lead ? Envelope(p.held, 0.008, 0.12, 0.7f, release) : Envelope(p.held, 0.002, 0.05, 0.4f, release);
    if (p.lead) {
        // Two gentle poles instead of a resonant filter: the tune wants warmth, not a sweep.
        OnePole tone1, tone2;
        tone1.setCutoff(3200.0);
        tone2.setCutoff(3200.0);
        for (std::size_t k = 0; k < note.samples.size(); ++k) {
            if ((k & 15) == 0) {
                const double t = static_cast<double>(k) / kRate;
                const double vibrato = t > 0.12 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0.0;
                osc.setFrequency(p.hz * (1.0 + vibrato));
                body.setFrequency(p.hz * (1.0 + vibrato));
            }
            note.samples[k] = tone2.lowPass(tone1.lowPass(0.45f * osc.square() + 0.55f * body.triangle())) * env.next();
        }
    } else {
        Svf filter;
        for (std::size_t k = 0; k < note.samples.size(); ++k) {
            if ((k & 15) == 0) {
                filter.set(900.0 + 2600.0 * std::exp(-static_cast<double>(k) / kRate / 0.04), 1.0);
            }
            filter.process(osc.square());
            note.samples[k] = filter.low() * env.next();
        }
    }
    return note;
}

// Adds a note to stereo `dry` and `send` buffers of `frames` frames; with `wrap` it folds
// around their end (the loop), otherwise it is cut there.
void placeNote(float* dry, float* send, std::size_t frames, bool wrap, const RenderedNote& n) {
    std::size_t frame = n.start % frames;
    for (float v : n.samples) {
        dry[2 * frame] += v * n.left;
        dry[2 * frame + 1] += v * n.right;
        send[2 * frame] += v * n.left * n.sendLevel;
        send[2 * frame + 1] += v * n.right * n.sendLevel;
        if (++frame == frames) {
            if (!wrap) {
                return;
            }
            frame = 0;
        }
    }
}

void addArpeggio(BarStem& stem, const Chord& chord) {
    const std::array<int, 5> tones{chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12,
                                   chord.tones[0] + 24, chord.tones[1] + 24};
    const std::size_t frames = stem.dry.size() / 2;
    for (int step = 0; step < 16; ++step) {
        const int tone = tones[static_cast<std::size_t>(kArpPattern[static_cast<std::size_t>(step)])];
        placeNote(stem.dry.data(), stem.send.data(), frames, false,
                  renderPluck(Pluck{step * kStep, 0.06, noteHz(tone), 0.07f, step % 2 == 0 ? -0.35 : 0.35, 0.35f, false}));
    }
}

BarStem makeBarStem(const Chord& chord, const std::vector<float>& duck) {
    const std::size_t frames = framesFor(kBar + kStemTail);
    BarStem stem{std::vector<float>(2 * frames, 0.0f), std::vector<float>(2 * frames, 0.0f)};
    addBassNotes(stem, chord);
    addPadChord(stem, chord, duck);
    addArpeggio(stem, chord);
    return stem;
}

// Adds a stereo stem into the loop at `seconds`, wrapping around its end.
void placeStereo(LoopBuffer& out, const std::vector<float>& stem, double seconds) {
    std::size_t frame = out.wrap(framesFor(seconds));
    for (std::size_t k = 0; k < stem.size() / 2; ++k) {
        out.add(frame, stem[2 * k], stem[2 * k + 1]);
        if (++frame == out.frames()) {
            frame = 0;
        }
    }
}

void addChords(LoopBuffer& out, LoopBuffer& send, const std::vector<const BarStem*>& stems) {
    for (int bar = 0; bar < kBars; ++bar) {
        placeStereo(out, stems[static_cast<std::size_t>(bar)]->dry, barStart(bar));
        placeStereo(send, stems[static_cast<std::size_t>(bar)]->send, barStart(bar));
    }
}

// The notes of the tune with index i where i % parts == part (so parts can be made side by side).
std::vector<RenderedNote> renderTune(std::size_t part, std::size_t parts) {
    std::vector<RenderedNote> notes;
    for (std::size_t i = part; i < kMelody.size(); i += parts) {
        const Note& n = kMelody[i];
        notes.push_back(renderPluck(Pluck{barStart(n.bar) + n.step * kStep, n.length * kStep - 0.03,
                                          noteHz(n.pitch), 0.17f, -0.1, 0.25f, true}));
    }
    return notes;
}

// Ping-pong echo of three sixteenths. It first runs over the last seconds of the loop, so that at
// the start it already carries the repeats of the end: the echoes wrap as seamlessly as the notes.
void addEcho(LoopBuffer& out, const LoopBuffer& send) {
    const std::size_t delay = framesFor(3 * kStep);
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    OnePole dampL, dampR;
    dampL.setCutoff(3500.0);
    dampR.setCutoff(3500.0);
    constexpr float kFeedback = 0.38f;
    constexpr float kWet = 0.5f;
    // Eleven repeats later an echo is below 1e-4 of its note.
    const std::size_t warmUp = std::min(out.frames(), 11 * delay);
    std::size_t pos = 0;
    auto run = [&](std::size_t from, std::size_t to, bool keep) {
        for (std::size_t f = from; f < to; ++f) {
            const float echoL = lineL[pos];
            const float echoR = lineR[pos];
            const float in = 0.5f * (send.left(f) + send.right(f));
            lineL[pos] = dampL.lowPass(in + echoR * kFeedback);
            lineR[pos] = dampR.lowPass(echoL * kFeedback);
            if (keep) {
                out.add(f, echoL * kWet, echoR * kWet);
            }
            if (++pos == delay) {
                pos = 0;
            }
        }
    };
    run(out.frames() - warmUp, out.frames(), false);
    run(0, out.frames(), true);
}

}  // namespace

engine::AudioClip::Shape musicLoopShape() {
    const std::size_t frames = framesFor(kLength);
    return {.channels = 2, .frames = frames, .loopStart = 0, .loopEnd = frames};
}

AudioClipRef makeMusicLoop() {
    // The parts are independent until the echo, so they are made side by side: the music is
    // by far the largest clip made at start-up. (Where no thread can be had, std::async runs
    // them one after the other.)
    constexpr auto kPolicy = std::launch::async | std::launch::deferred;
    const std::size_t frames = framesFor(kLength);
    auto drums = std::async(kPolicy, [frames] {
        LoopBuffer b(frames);
        addDrums(b);
        return b;
    });
    constexpr std::size_t kTuneParts = 3;
    std::vector<std::future<std::vector<RenderedNote>>> tune;
    for (std::size_t part = 0; part < kTuneParts; ++part) {
        tune.push_back(std::async(kPolicy, [part] { return renderTune(part, kTuneParts); }));
    }
    const auto duck = duckTable();
    std::vector<std::future<BarStem>> making;
    std::vector<std::size_t> stemOfBar(kBars);
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        std::size_t same = bar;
        for (std::size_t earlier = 0; earlier < bar; ++earlier) {
            if (kChords[earlier].bass == kChords[bar].bass && kChords[earlier].tones == kChords[bar].tones) {
                same = stemOfBar[earlier];
                break;
            }
        }
        if (same == bar) {
            same = making.size();
            making.push_back(std::async(kPolicy, [bar, &duck] { return makeBarStem(kChords[bar], duck); }));
        }
        stemOfBar[bar] = same;
    }
    std::vector<BarStem> stems;
    for (auto& m : making) {
        stems.push_back(m.get());
    }
    std::vector<const BarStem*> stemPerBar;
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        stemPerBar.push_back(&stems[stemOfBar[bar]]);
    }

    LoopBuffer out = drums.get();
    LoopBuffer send(frames);
    addChords(out, send, stemPerBar);
    for (auto& part : tune) {
        for (const RenderedNote& n : part.get()) {
            placeNote(out.samples().data(), send.samples().data(), frames, true, n);
        }
    }
    addEcho(out, send);
    std::vector<float> samples = std::move(out.samples());
    removeMean(samples, 2);
    normalize(samples, 0.4f);
    return makeLoop("music", 2, std::move(samples));
}

}  // namespace game
