/*
 * Builds the palette's entries and turns the name of a chosen one into course data. The entries
 * and their icons are made once and shared. Names tie the parts together: palettePiece looks up
 * the piece entries and paletteItems the item entries, so an entry renamed in the list must be
 * renamed in its lookup too. The finish entry belongs to neither, and both return nothing for it.
 */
#include "game/editor/ui/EditorPalette.h"

#include <cmath>
#include <map>

namespace game::editor {
namespace {

using Json = nlohmann::json;
using Kind = PaletteEntry::Kind;

constexpr float kPi = 3.14159265f;
constexpr int kArcCoins = 7;

// A road seen from above: its two edges along `center`, `halfWidth` either side.
std::vector<IconLine> roadFromAbove(const IconLine& center, float halfWidth) {
    IconLine left, right;
    for (std::size_t i = 0; i < center.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // edges through a bend; the two ends use their single segment. The center line needs at
        // least two points, and these neighbours must differ, because a zero-length direction
        // cannot be normalized.
        const glm::vec2 a = center[i == 0 ? 0 : i - 1];
        const glm::vec2 b = center[i + 1 < center.size() ? i + 1 : i];
        const glm::vec2 along = glm::normalize(b - a);
        // A quarter turn clockwise, so it points to the right with y up. For the straight road,
        // along (0, 1) gives side (1, 0), and a half width of 0.22 puts the edges at x 0.28 and
        // 0.72.
        const glm::vec2 side{along.y, -along.x};
        left.push_back(center[i] - side * halfWidth);
        right.push_back(center[i] + side * halfWidth);
    }
    return {left, right};
}

// A quarter turn from the bottom middle, to the left (+1) or right (-1).
IconLine arc(float direction) {
    IconLine line;
    for (int k = 0; k <= 8; ++k) {
        // Nine points from 0 to 90 degrees. The line leaves (0.5, 0.1) heading straight up and
        // ends heading sideways at y 0.8, with x 0.05 for direction +1 and 0.95 for -1.
        const float a = 0.5f * kPi * static_cast<float>(k) / 8.0f;
        line.push_back({0.5f - direction * (0.45f - 0.45f * std::cos(a)), 0.1f + 0.7f * std::sin(a)});
    }
    return line;
}

std::vector<PaletteEntry> makeEntries() {
    const IconLine up{{0.5f, 0.05f}, {0.5f, 0.95f}};
    std::vector<PaletteEntry> e;
    e.push_back({"Straight", "STRAIGHT", Kind::Piece, roadFromAbove(up, 0.22f)});
    e.push_back({"CurveLeft", "CURVE L", Kind::Piece, roadFromAbove(arc(1.0f), 0.16f)});
    e.push_back({"CurveRight", "CURVE R", Kind::Piece, roadFromAbove(arc(-1.0f), 0.16f)});
    // From behind: a road surface tilted, with its barrier posts.
    e.push_back({"Bank", "BANK", Kind::Piece, {{{0.1f, 0.3f}, {0.9f, 0.7f}}, {{0.1f, 0.3f}, {0.1f, 0.45f}},
                                                 {{0.9f, 0.7f}, {0.9f, 0.85f}}, {{0.5f, 0.5f}, {0.5f, 0.1f}}}});
    // From the side: a smooth climb, a steep lip, a jump between two decks.
    e.push_back({"Ramp", "RAMP", Kind::Piece,
                 {{{0.05f, 0.2f}, {0.3f, 0.22f}, {0.5f, 0.35f}, {0.7f, 0.5f}, {0.95f, 0.55f}}}});
    e.push_back({"Kicker", "KICKER", Kind::Piece, {{{0.05f, 0.2f}, {0.5f, 0.22f}, {0.75f, 0.35f}, {0.9f, 0.7f}},
                                                     {{0.9f, 0.7f}, {0.9f, 0.2f}}}});
    e.push_back({"Gap", "GAP", Kind::Piece, {{{0.02f, 0.4f}, {0.3f, 0.4f}}, {{0.7f, 0.4f}, {0.98f, 0.4f}},
                                               {{0.33f, 0.5f}, {0.5f, 0.65f}, {0.67f, 0.5f}}}});
    e.push_back({"Narrow", "NARROW", Kind::Piece, {{{0.2f, 0.05f}, {0.35f, 0.4f}, {0.35f, 0.95f}},
                                                     {{0.8f, 0.05f}, {0.65f, 0.4f}, {0.65f, 0.95f}}}});
    e.push_back({"Finish", "FINISH", Kind::Finish, {{{0.15f, 0.1f}, {0.15f, 0.85f}, {0.85f, 0.85f}, {0.85f, 0.1f}},
                                                      {{0.15f, 0.6f}, {0.85f, 0.6f}}, {{0.5f, 0.6f}, {0.5f, 0.85f}}}});
    // Each coin is a stroke only 0.02 high, close to a dot, and the three are stacked up the
    // middle of the square.
    e.push_back({"Coins", "COINS", Kind::Item, {{{0.5f, 0.1f}, {0.5f, 0.12f}}, {{0.5f, 0.4f}, {0.5f, 0.42f}},
                                                  {{0.5f, 0.7f}, {0.5f, 0.72f}}}});
    e.push_back({"CoinArc", "COIN ARC", Kind::Item, {{{0.1f, 0.2f}, {0.3f, 0.6f}, {0.5f, 0.75f}, {0.7f, 0.6f}, {0.9f, 0.2f}}}});
    e.push_back({"Nitro", "NITRO", Kind::Item, {{{0.4f, 0.1f}, {0.6f, 0.1f}, {0.6f, 0.75f}, {0.4f, 0.75f}, {0.4f, 0.1f}},
                                                  {{0.45f, 0.75f}, {0.45f, 0.9f}, {0.55f, 0.9f}}}});
    e.push_back({"Checkpoint", "CHECKPT", Kind::Item, {{{0.15f, 0.1f}, {0.15f, 0.8f}, {0.85f, 0.8f}, {0.85f, 0.1f}}}});
    e.push_back({"CamView", "CAMERA", Kind::Item, {{{0.1f, 0.3f}, {0.6f, 0.3f}, {0.6f, 0.7f}, {0.1f, 0.7f}, {0.1f, 0.3f}},
                                                     {{0.6f, 0.5f}, {0.9f, 0.7f}, {0.9f, 0.3f}, {0.6f, 0.5f}}}});
    e.push_back({"Slow", "SLOW", Kind::Item, {{{0.2f, 0.8f}, {0.5f, 0.5f}, {0.8f, 0.8f}}, {{0.2f, 0.5f}, {0.5f, 0.2f}, {0.8f, 0.5f}}}});
    e.push_back({"KickBall", "BALL", Kind::Item, {{{0.5f, 0.15f}, {0.8f, 0.45f}, {0.5f, 0.8f}, {0.2f, 0.45f}, {0.5f, 0.15f}}}});
    e.push_back({"Crusher", "CRUSHER", Kind::Item, {{{0.2f, 0.9f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.8f, 0.9f}},
                                                      {{0.5f, 0.45f}, {0.5f, 0.3f}}, {{0.1f, 0.15f}, {0.9f, 0.15f}}}});
    e.push_back({"Prop", "PROP", Kind::Item, {{{0.1f, 0.2f}, {0.35f, 0.55f}, {0.5f, 0.45f}, {0.75f, 0.7f}, {0.9f, 0.2f}, {0.1f, 0.2f}}}});
    return e;
}

}  // namespace

const std::vector<PaletteEntry>& paletteEntries() {
    // Built on the first call and kept until the program ends, so callers may hold references into
    // the list.
    static const std::vector<PaletteEntry> entries = makeEntries();
    return entries;
}

// Each piece starts from defaultPiece for this course, and only CurveRight and Kicker change the
// result afterwards. Names must match exactly; item names, the finish and unknown names give
// nullopt.
std::optional<PieceDesc> palettePiece(const std::string& name, const CourseDesc& course) {
    auto make = [&course](PieceType type) { return defaultPiece(type, course); };
    if (name == "Straight") return make(PieceType::Straight);
    if (name == "CurveLeft") return make(PieceType::Curve);
    if (name == "CurveRight") {
        PieceDesc p = make(PieceType::Curve);
        // Both curves come from the same default and differ only in the sign of the turn, so they
        // stay mirror images when that default changes.
        p.turn = -p.turn;
        return p;
    }
    if (name == "Bank") return make(PieceType::Bank);
    if (name == "Ramp") return make(PieceType::Ramp);
    if (name == "Kicker") {
        // A short climb that ends pitched up: the lip before a jump.
        PieceDesc p = make(PieceType::Ramp);
        // Rising 2 m over 20 m is about 5.7 degrees on average, so the 12 degree pitch is steeper
        // than the climb as a whole and forms the lip.
        p.length = 20.0f;
        p.rise = 2.0f;
        p.pitch = 12.0f;
        return p;
    }
    if (name == "Gap") return make(PieceType::Gap);
    if (name == "Narrow") return make(PieceType::Narrow);
    return std::nullopt;
}

std::vector<ItemPlacement> paletteItems(const std::string& name, float at, float offset) {
    // The entries that place one item of a kind with its defaults.
    static const std::map<std::string, std::string, std::less<>> kPlainKinds = {
        {"Nitro", "noz"}, {"Checkpoint", "checkpoint"}, {"CamView", "camView"}, {"Slow", "slow"}, {"KickBall", "kickBall"}};
    ItemPlacement item;
    item.at = at;
    item.offset = offset;
    // Entry names and item kinds are different strings: Nitro becomes the kind "noz". These items
    // get no extra fields, only their position.
    if (const auto plain = kPlainKinds.find(name); plain != kPlainKinds.end()) {
        item.kind = plain->second;
    } else if (name == "Coins") {
        item.kind = "coin";
        // The whole row is one item described by its fields, whereas CoinArc returns its coins as
        // separate items.
        item.fields = {{"count", 6}, {"every", 9}};
    } else if (name == "CoinArc") {
        // A row that rises and falls (over a jump): single coins, each at its height on the arc.
        std::vector<ItemPlacement> arc;
        for (int k = 0; k < kArcCoins; ++k) {
            ItemPlacement coin = item;
            coin.kind = "coin";
            // The seven coins are 4 m apart, so the last one lies 24 m beyond `at`.
            coin.at = at + 4.0f * static_cast<float>(k);
            // Divides by one less than the count so that t runs from 0 at the first coin to
            // exactly 1 at the last; kArcCoins must therefore stay above 1. The height is 1.2 at
            // both ends and peaks at 5.2 on the middle coin, k = 3, where t is 0.5.
            const float t = static_cast<float>(k) / static_cast<float>(kArcCoins - 1);
            coin.fields = {{"height", 1.2f + 4.0f * std::sin(kPi * t)}};
            arc.push_back(coin);
        }
        return arc;
    } else if (name == "Crusher") {
        item.kind = "fail";
        item.fields = {{"size", Json::array({4, 2.5, 3})}, {"solid", true}, {"model", "crusher"}};
    } else if (name == "Prop") {
        // Props stand on the sea beside the road, well clear of it.
        item.kind = "prop";
        item.fields = {{"model", "island"}};
        // Keeps the side and raises only the distance: 10 becomes 60, -10 becomes -60, and -80
        // stays. An offset of 0 counts as the right side.
        item.offset = offset >= 0.0f ? std::max(offset, 60.0f) : std::min(offset, -60.0f);
    } else {
        // Piece names and the finish end up here as well as unknown names.
        return {};
    }
    return {item};
}

}  // namespace game::editor
