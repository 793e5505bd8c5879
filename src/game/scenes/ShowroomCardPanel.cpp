/*
 * Lays out the showroom's card and hands its moving parts to a ShowroomCard component: the name
 * text, four bars, and the car names, specs, upgrade steps and price coin. No car is picked here,
 * so the name starts empty and the bars at full length. The price tag must already exist in the
 * room, because its coin is looked up by path at the end.
 */
#include "game/scenes/ShowroomCardPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/menu/ShowroomCard.h"
#include "game/scenes/UiKit.h"
#include "game/settings/CarTable.h"

#include <algorithm>
#include <cctype>

namespace game {

using namespace game::ui;

namespace {

// Names and captions are paired by index, and the same index picks the slot in ShowroomCard::bars,
// so the two arrays must keep the same order and length.
constexpr std::array<const char*, 4> kBarNames{"Top", "Accel", "Handle", "Grip"};
constexpr std::array<const char*, 4> kBarCaptions{"TOP SPEED", "ACCELERATION", "HANDLING", "GRIP"};
constexpr float kBarLength = 190.0f;
// The card fits between the top bar (90 px) and the right arrow (top at 438 px) at 1280x720, a
// few pixels clear of each: the name over four bars 30 px apart.
constexpr float kCardHeight = 176.0f;
// The card spans 534 - 88 = 446 to 622 px, which leaves 8 px above the arrow at 438 and 8 px below
// the top bar at 720 - 90 = 630.
constexpr float kCardCenterY = 534.0f;
// The four bars land at y = 18, -12, -42 and -72; the last one ends at -79, inside the card's
// lower edge at -88.
constexpr float kFirstBarY = 18.0f;
constexpr float kBarSpacing = 30.0f;

// Works byte by byte on its own copy. The unsigned char parameter matters because std::toupper is
// undefined for negative values other than EOF.
std::string shouted(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void buildShowroomCard(engine::Scene& s, engine::Object& room) {
    // Top right, clear of the arrows and the car: the name over four bars.
    engine::Object& card = widget(s, "Card", &room, {1045.0f, kCardCenterY}, {400.0f, kCardHeight});
    fill(card, {0.02f, 0.03f, 0.08f, 0.78f}, engine::Image::Shape::RoundedPanel, 18.0f).raycastTarget = false;
    auto& shown = card.add<ShowroomCard>();
    shown.name = &label(s, "Name", &card, {0.0f, 59.0f}, {380.0f, 42.0f}, "", 32.0f, palette::kGold, true);
    for (std::size_t i = 0; i < kBarNames.size(); ++i) {
        const float y = kFirstBarY - kBarSpacing * static_cast<float>(i);
        const std::string name = kBarNames[i];
        label(s, name + "Title", &card, {-105.0f, y}, {170.0f, 26.0f}, kBarCaptions[i], 17.0f, palette::kSoftText, true,
              engine::Text::Alignment::Left);
        // The pivot at the left edge makes x = -5 the start of the groove and of the bar, so a bar
        // whose width changes keeps its left end in place. At full length both end at 185, inside
        // the card's half width of 200.
        engine::Object& groove = widget(s, name + "Track", &card, {-5.0f, y}, {kBarLength, 14.0f}, {0.0f, 0.5f});
        fill(groove, palette::kTrack, engine::Image::Shape::RoundedPanel, 7.0f).raycastTarget = false;
        // Made after the groove so that it draws on top of it.
        engine::Object& bar = widget(s, name, &card, {-5.0f, y}, {kBarLength, 14.0f}, {0.0f, 0.5f});
        fill(bar, palette::kAction, engine::Image::Shape::RoundedPanel, 7.0f).raycastTarget = false;
        shown.bars[i] = &bar;
    }
    // Names keep the order of the car table, so car n is at index n - 1.
    for (const vehicle::CarSettings& car : loadCarTable()) {
        shown.names.push_back(shouted(car.name));
    }
    const GarageSettings garage = garageSettings();
    // The specs are copied into the component because `garage` ends with this function.
    shown.specs.assign(garage.specs.begin(), garage.specs.end());
    shown.steps = garage.upgradeSteps;
    shown.priceCoin = room.findChild("Price/Icon");
}

}  // namespace game
