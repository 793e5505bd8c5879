/*
 * Builds the indexed profile keys by plain concatenation of a prefix, an optional middle part and
 * a decimal number. The flag form appends the number a second time. No range is checked, so a
 * caller's wrong index yields a well-formed key that belongs to nothing or to another value.
 */
#include "game/profile/ProfileKeys.h"

#include <fmt/format.h>

#include <charconv>

namespace game::ProfileKeys {
namespace {

void appendNumber(std::string& out, int number) {
    // Sixteen characters hold any 32-bit int with its sign, so the conversion error is not
    // examined.
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end);
}

std::string joined(std::string_view a, std::string_view b, int index) {
    std::string key;
    // The 4 is only a size hint; a longer number makes the string grow.
    key.reserve(a.size() + b.size() + 4);
    key.append(a).append(b);
    appendNumber(key, index);
    return key;
}

}  // namespace

std::string indexed(std::string_view prefix, int index) {
    return joined(prefix, {}, index);
}

std::string flag(std::string_view prefix, int index) {
    std::string key = indexed(prefix, index);
    appendNumber(key, index);
    // The suffix belongs to index 1 alone; adding it to other indices would orphan their stored
    // flags.
    if (index == 1) {
        key.append(kClashedFlagSuffix);
    }
    return key;
}

std::string car(int index) { return indexed("car", index); }

std::string_view upgradeName(Upgrade upgrade) {
    switch (upgrade) {
        case Upgrade::Engine: return "Engine";
        case Upgrade::Nitro: return "Nitro";
        case Upgrade::Handle: return "Handle";
        case Upgrade::Speed: return "Speed";
    }
    // Reached only by a value outside the four enumerators, which then shares the Engine keys.
    return "Engine";
}

// Nitro with index 3 gives "LvlNitro3".
std::string upgradeLevel(Upgrade upgrade, int index) { return joined("Lvl", upgradeName(upgrade), index); }
std::string upgradePrice(Upgrade upgrade, int index) { return joined("price", upgradeName(upgrade), index); }

std::string buttonX(int button) { return indexed("ButtonX", button); }
std::string buttonY(int button) { return indexed("ButtonY", button); }
std::string buttonZ(int button) { return indexed("ButtonZ", button); }
std::string positionFlag(int button) { return flag("ButtonX", button); }
std::string buttonRX(int button) { return indexed("ButtonRX", button); }
std::string buttonRY(int button) { return indexed("ButtonRY", button); }
std::string buttonRZ(int button) { return indexed("ButtonRZ", button); }
std::string buttonOpacity(int button) { return indexed("t", button); }
std::string opacityFlag(int button) { return flag("t", button); }
std::string buttonSize(int button) { return indexed("s", button); }
std::string sizeFlag(int button) { return flag("s", button); }

std::string record(int level, std::uint64_t courseDigest) {
    // The digest is zero-padded to a fixed width: level 3 with digest 255 gives
    // "record3_00000000000000ff". Changing the width would lose stored records whose digest has
    // leading zeros.
    return fmt::format("record{}_{:016x}", level, courseDigest);
}

}  // namespace game::ProfileKeys
