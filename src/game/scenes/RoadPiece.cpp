/*
 * Chooses a step's colors from its distance along the course alone: the mid distance divided by a
 * band length, cut to a whole number, alternates two colors by parity. Needs i + 1 to be a valid
 * sample.
 */
#include "game/scenes/RoadPiece.h"

#include "game/content/TrackPalette.h"

namespace game {

using namespace game::track;

StepLook stepLook(const RoadPiece& r, std::size_t i) {
    const CenterSample& a = r.s[i];
    const CenterSample& c = r.s[i + 1];
    const float mid = 0.5f * (a.distance + c.distance);
    const bool stripes = r.kicker && r.span.end - mid < 10.0f;
    const bool landing = r.prevGap && mid - r.span.start < 8.0f;
    StepLook look;
    // Stripes win where a short piece is both kicker and landing. At mid 4.0, 4.0 / 1.5 cuts to 2,
    // even, so yellow; at 5.0 it cuts to 3, so black.
    look.asphalt = stripes ? (static_cast<int>(mid / 1.5f) % 2 == 0 ? kKickerYellow : kKickerBlack)
                   : landing ? (static_cast<int>(mid / 2.0f) % 2 == 0 ? kLandingGreen : kKerbWhite)
                   : (static_cast<int>(mid / 8.0f) % 2 == 0 ? kAsphalt : kAsphaltDark);
    look.kerb = static_cast<int>(mid / 2.5f) % 2 == 0 ? kKerbRed : kKerbWhite;
    look.barrier = static_cast<int>(mid / 3.0f) % 2 == 0 ? kBarrierRed : kBarrierWhite;
    look.dash = !stripes && !landing && a.width >= 8.0f && static_cast<int>(mid / 4.0f) % 2 == 0;
    return look;
}

}  // namespace game
