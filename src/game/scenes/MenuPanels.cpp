/*
 * Builds the shared pieces of the menu's panels: a full-screen root, a title bar with a coin
 * readout, and a click handler that shows another panel. topBar hands its readout to the menu
 * through totalCoins, which is how the bar and the menu stay connected after building.
 */
#include "game/scenes/MenuPanels.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"

namespace game::menukit {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using glm::vec4;
using ui::fill;
using ui::label;
using ui::widget;

using ui::kHeight;
using ui::kWidth;

}  // namespace

Object& panel(Scene& s, const std::string& name, Object* parent, vec4 background, bool shown) {
    Object& o = widget(s, name, parent, {0.0f, 0.0f}, {kWidth, kHeight}, {0.0f, 0.0f});
    // A background with zero alpha gets no image, so a panel passed {0, 0, 0, 0} leaves the 3D
    // stage visible behind it.
    if (background.a > 0.0f) {
        fill(o, background, Image::Shape::Rectangle);
    }
    o.setActive(shown);
    return o;
}

Text& topBar(Scene& s, Object& p, const std::string& title, MainMenu& menu) {
    Object& bar = widget(s, "TopBar", &p, {kWidth * 0.5f, kHeight - 45.0f}, {kWidth, 90.0f});
    fill(bar, palette::kBar, Image::Shape::Rectangle);
    label(s, "Title", &bar, {0.0f, 0.0f}, {600.0f, 70.0f}, title, 40.0f, palette::kText, true);
    Object& coins = widget(s, "Coins", &p, {kWidth - 150.0f, kHeight - 45.0f}, {230.0f, 56.0f});
    fill(coins, {0.02f, 0.03f, 0.08f, 0.75f}, Image::Shape::RoundedPanel, 28.0f);
    Object& icon = widget(s, "Icon", &coins, {-85.0f, 0.0f}, {44.0f, 44.0f});
    auto& coinImage = fill(icon, palette::kGold, Image::Shape::Circle);
    coinImage.texture = "ui/coin";
    Text& value = label(s, "Value", &coins, {18.0f, 0.0f}, {170.0f, 50.0f}, "0", 30.0f, palette::kGold, true);
    // The menu keeps a plain pointer, so the label must live as long as the menu uses this list.
    menu.totalCoins.push_back(&value);
    return value;
}

void opens(Object& opener, Object& target, engine::AudioSource& ui) {
    // Both captures are references, so the sound source and the target panel must outlive the
    // button.
    opener.get<engine::Button>()->onClick.push_back([&ui, &target] {
        ui.play();
        target.setActive(true);
    });
}

}  // namespace game::menukit
