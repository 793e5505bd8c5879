/*
 * Converts a Replay to and from a compact byte layout: magic, format version, header, packed
 * inputs, poses, and a checksum over all that precedes it. Writing encodes in memory and hands the
 * bytes to an atomic file write; reading loads the whole file and checks magic, checksum and
 * version before it parses the rest. Encoder and decoder keep no field names or offsets, so their
 * orders must match exactly, and a change of layout needs a new kReplayFormatVersion.
 */
#include "game/replay/ReplayFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Fnv1a.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

namespace game {
namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'R', 'P', 'L', 'A', 'Y'};
// Input tags: a run of steps that repeat the previous inputs, or the fields that changed.
constexpr std::uint8_t kRepeat = 0x80;
constexpr std::uint8_t kThrottle = 0x01;
constexpr std::uint8_t kBrake = 0x02;
constexpr std::uint8_t kSteering = 0x04;
constexpr std::uint8_t kHandbrake = 0x08;
constexpr std::uint8_t kBoost = 0x10;
// A repeat tag keeps the run length less one in its low seven bits, so 128 is the longest run one
// tag can hold.
constexpr int kLongestRun = 128;
// Header flags.
constexpr std::uint8_t kFromCheckpoint = 0x01;

// Writer and Reader copy values with memcpy and never swap bytes, so a big-endian build would
// produce files others could not read.
static_assert(std::endian::native == std::endian::little, "the format is little-endian, written as the machine holds it");

// Appends the raw bytes of each value with no padding between them. The width written is that of
// T, which is why calls name the type where the argument's own could differ.
class Writer {
public:
    template <typename T>
    void put(T value) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    std::vector<std::uint8_t> bytes;
};

// Reads values in sequence from memory it does not own; the bytes must outlive it. A failed get
// leaves both the value and the position unchanged.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool get(T& value) {
        // at_ never passes size_, so this subtraction cannot wrap below zero.
        if (size_ - at_ < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool done() const { return at_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Compares bits, not values: 0.0 and -0.0 count as different and a NaN equals itself, so decoding
// gives back the exact inputs the run had.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool sameInputs(const vehicle::DriveInputs& a, const vehicle::DriveInputs& b) {
    return sameBits(a.throttle, b.throttle) && sameBits(a.brake, b.brake) && sameBits(a.steering, b.steering) &&
           a.handbrake == b.handbrake && a.boost == b.boost;
}

// Each step costs one tag byte and the floats that changed; unchanged steps share one byte per 128.
void encodeInputs(const std::vector<vehicle::DriveInputs>& inputs, Writer& out) {
    // Both encoder and decoder start from default DriveInputs, so a run that opens with untouched
    // controls begins with a repeat tag.
    vehicle::DriveInputs last;
    int run = 0;
    auto flush = [&] {
        if (run > 0) {
            // 300 unchanged steps become three tags: 0xFF and 0xFF for 128 each, then 0xAB for the
            // last 44.
            out.put<std::uint8_t>(static_cast<std::uint8_t>(kRepeat | (run - 1)));
            run = 0;
        }
    };
    for (const vehicle::DriveInputs& in : inputs) {
        if (sameInputs(in, last)) {
            if (++run == kLongestRun) {
                flush();
            }
            continue;
        }
        // Pending repeats refer to the inputs before this step, so they must go out ahead of its
        // tag.
        flush();
        // The handbrake and boost bits hold the current state, while the float bits only say that
        // a new value follows. A step with the handbrake on and new steering alone has the tag
        // 0x0C and four more bytes.
        std::uint8_t tag = (in.handbrake ? kHandbrake : 0) | (in.boost ? kBoost : 0);
        tag |= sameBits(in.throttle, last.throttle) ? 0 : kThrottle;
        tag |= sameBits(in.brake, last.brake) ? 0 : kBrake;
        tag |= sameBits(in.steering, last.steering) ? 0 : kSteering;
        out.put(tag);
        if (tag & kThrottle) out.put(in.throttle);
        if (tag & kBrake) out.put(in.brake);
        if (tag & kSteering) out.put(in.steering);
        last = in;
    }
    flush();
}

// Rebuilds the steps by carrying `last` forward, so a float without its tag bit keeps its earlier
// value. Returns false when the data runs out before `steps` inputs are made.
bool decodeInputs(Reader& in, std::uint32_t steps, std::vector<vehicle::DriveInputs>& out) {
    vehicle::DriveInputs last;
    out.reserve(steps);
    while (out.size() < steps) {
        std::uint8_t tag = 0;
        if (!in.get(tag)) {
            return false;
        }
        if (tag & kRepeat) {
            const std::size_t run = static_cast<std::size_t>(tag & 0x7F) + 1;
            // A repeat may not run past the announced step count; with 10 steps to fill and 8
            // done, a run of 3 is refused.
            if (out.size() + run > steps) {
                return false;
            }
            out.insert(out.end(), run, last);
            continue;
        }
        // The floats are read in the order encodeInputs writes them: throttle, brake, steering.
        if ((tag & kThrottle && !in.get(last.throttle)) || (tag & kBrake && !in.get(last.brake)) ||
            (tag & kSteering && !in.get(last.steering))) {
            return false;
        }
        last.handbrake = (tag & kHandbrake) != 0;
        last.boost = (tag & kBoost) != 0;
        out.push_back(last);
    }
    return true;
}

// Writes the quaternion by component name, w first, so the file does not depend on how glm orders
// it in memory; getPose reads the same order.
void putPose(Writer& out, const PoseSample& p) {
    for (int i = 0; i < 3; ++i) out.put(p.position[i]);
    out.put(p.rotation.w);
    out.put(p.rotation.x);
    out.put(p.rotation.y);
    out.put(p.rotation.z);
}

bool getPose(Reader& in, PoseSample& p) {
    return in.get(p.position.x) && in.get(p.position.y) && in.get(p.position.z) && in.get(p.rotation.w) &&
           in.get(p.rotation.x) && in.get(p.rotation.y) && in.get(p.rotation.z);
}

}  // namespace

std::vector<std::uint8_t> encodeReplay(const Replay& r) {
    Writer out;
    out.bytes.insert(out.bytes.end(), kMagic, kMagic + sizeof(kMagic));
    out.put<std::uint16_t>(kReplayFormatVersion);
    out.put<std::uint16_t>(static_cast<std::uint16_t>(r.start.level));
    out.put<std::uint16_t>(static_cast<std::uint16_t>(r.start.car));
    out.put<std::uint16_t>(r.poseEvery);
    out.put<std::uint8_t>(r.start.fromCheckpoint ? kFromCheckpoint : 0);
    out.put(r.start.seed);
    out.put(r.clockStartStep);
    out.put(r.finishStep);
    // decodeReplay reads this value only to step over it, since Replay works out its finish time
    // from the step numbers.
    out.put(r.finishTime());
    out.put(r.start.courseDigest);
    out.put(r.start.carDigest);
    // The length is stored in one byte, so a longer version string is cut to 255 characters.
    const std::size_t versionLength = std::min<std::size_t>(r.start.gameVersion.size(), 255);
    out.put<std::uint8_t>(static_cast<std::uint8_t>(versionLength));
    out.bytes.insert(out.bytes.end(), r.start.gameVersion.begin(), r.start.gameVersion.begin() + static_cast<long>(versionLength));
    out.put<std::uint32_t>(static_cast<std::uint32_t>(r.inputs.size()));
    encodeInputs(r.inputs, out);
    out.put<std::uint32_t>(static_cast<std::uint32_t>(r.poses.size()));
    for (const PoseSample& p : r.poses) {
        putPose(out, p);
    }
    // The sum is computed before put appends it, so it covers every byte but its own eight.
    // Anything added to the format must be written above this line.
    out.put(engine::fnv1a64(out.bytes.data(), out.bytes.size()));
    return std::move(out.bytes);
}

std::optional<Replay> decodeReplay(const std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::size_t sumAt = bytes.size() >= sizeof(std::uint64_t) ? bytes.size() - sizeof(std::uint64_t) : 0;
    if (bytes.size() < sizeof(kMagic) + sizeof(std::uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        error = "not a Skyramp replay";
        return std::nullopt;
    }
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + sumAt, sizeof(sum));
    if (sum != engine::fnv1a64(bytes.data(), sumAt)) {
        error = "the replay's checksum does not match: the file was changed or cut short";
        return std::nullopt;
    }
    // The reader's range leaves out the magic and the checksum, so done() is true exactly when the
    // contents have been used up.
    Reader in(bytes.data() + sizeof(kMagic), sumAt - sizeof(kMagic));
    Replay r;
    std::uint16_t version = 0, level = 0, car = 0;
    float finishTime = 0.0f;
    std::uint8_t versionLength = 0;
    std::uint8_t flags = 0;
    // The version is tested before the other fields are read, because their layout depends on it.
    if (!in.get(version) || version != kReplayFormatVersion) {
        error = "replay format version " + std::to_string(version) + " is not one this game reads (it reads " +
                std::to_string(kReplayFormatVersion) + ")";
        return std::nullopt;
    }
    bool ok = in.get(level) && in.get(car) && in.get(r.poseEvery) && in.get(flags) && in.get(r.start.seed) && in.get(r.clockStartStep) &&
              in.get(r.finishStep) && in.get(finishTime) && in.get(r.start.courseDigest) && in.get(r.start.carDigest) &&
              in.get(versionLength);
    for (std::uint8_t i = 0; ok && i < versionLength; ++i) {
        char c = 0;
        ok = in.get(c);
        r.start.gameVersion.push_back(c);
    }
    std::uint32_t steps = 0, poses = 0;
    // The && chain stops at the first failure, so the pose count is read only after all the inputs
    // have been decoded.
    ok = ok && in.get(steps) && decodeInputs(in, steps, r.inputs) && in.get(poses);
    r.poses.resize(ok ? poses : 0);
    for (std::uint32_t i = 0; ok && i < poses; ++i) {
        ok = getPose(in, r.poses[i]);
    }
    // Leftover bytes are refused as well as missing ones. A poseEvery of 0 would put all samples
    // at the same time, and GhostTrack divides by their spacing.
    if (!ok || !in.done() || r.poseEvery == 0) {
        error = "the replay's contents do not add up";
        return std::nullopt;
    }
    r.start.level = level;
    r.start.car = car;
    r.start.fromCheckpoint = (flags & kFromCheckpoint) != 0;
    return r;
}

bool writeReplayFile(const std::filesystem::path& path, const Replay& replay, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    return engine::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<Replay> readReplayFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    // The whole file is needed at once because the checksum sits at its end. The extra parentheses
    // keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodeReplay(bytes, error);
}

}  // namespace game
