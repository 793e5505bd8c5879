// The editor's two side panels. Each palette button shows its picture drawn with thin bars, one
// per line segment of the entry's icon.
#include "game/scenes/EditorScenePanels.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/editor/ui/EditorController.h"
#include "game/editor/ui/EditorPalette.h"
#include "game/scenes/UiKit.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {
namespace {

using editor::EditorController;
using editor::PaletteEntry;
using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using glm::vec2;
using ui::fill;
using ui::label;
using ui::widget;

// The size of one palette button; buildEditorPalette adds a gap of 4, so buttons repeat every 78
// units across and 70 down.
constexpr vec2 kCell{74.0f, 66.0f};
constexpr vec2 kIconSize{52.0f, 36.0f};

// The entry's picture: a thin bar along each segment of each line.
void drawIcon(Scene& s, Object& parent, const std::vector<editor::IconLine>& lines, glm::vec4 color) {
    Object& icon = widget(s, "Icon", &parent, {0.0f, 8.0f}, kIconSize);
    // Counts across all lines, so no two bars of one icon share a name.
    int n = 0;
    for (const editor::IconLine& line : lines) {
        // The size is unsigned, hence i + 1 on the left: an empty line or a single point gives no
        // bar instead of wrapping round.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            // Icon points are fractions of the icon's box with 0.5 as the middle: (1.0, 0.5)
            // becomes (26, 0), the middle of the right edge.
            const vec2 a = (line[i] - 0.5f) * kIconSize;
            const vec2 b = (line[i + 1] - 0.5f) * kIconSize;
            const vec2 d = b - a;
            // Two equal points would give a bar of no length; the minimum turns them into a short
            // dash 4.5 wide, unrotated since atan2(0, 0) is 0.
            const float length = std::max(glm::length(d), 2.5f);
            // Centred on the segment's midpoint and 2 longer than the length above, so that bars
            // meeting at a corner overlap.
            Object& bar = widget(s, "Line" + std::to_string(n++), &icon, 0.5f * (a + b), {length + 2.0f, 2.5f});
            bar.transform().setLocalRotation(glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0, 0, 1)));
            // The bars lie over the button, so they must not take the pointer hits meant for it.
            fill(bar, color, Image::Shape::Rectangle).raycastTarget = false;
        }
    }
}

engine::Slider& slider(Scene& s, Object& parent, vec2 pos, float width, float min, float max, float value) {
    Object& o = widget(s, "Slider", &parent, pos, {width, 16.0f});
    fill(o, palette::kTrack, Image::Shape::RoundedPanel, 8.0f);
    auto& slider = o.add<engine::Slider>(min, max, value);
    slider.fillColor = palette::kChoice;
    return slider;
}

// A caption, its value on the right and a slider under both; the row's face lights up while the
// row is the one [ and ] change.
editor::EditorWidgets::ParamRow sliderRow(Scene& s, Object& parent, const std::string& name, vec2 pos,
                                          const char* caption, float min, float max) {
    editor::EditorWidgets::ParamRow row;
    Object& o = widget(s, name, &parent, pos, {236.0f, 44.0f}, {0.5f, 1.0f});
    row.row = &o;
    row.face = &fill(o, palette::kPanel, Image::Shape::RoundedPanel, 8.0f);
    row.face->raycastTarget = false;
    label(s, "Caption", &o, {-50.0f, -12.0f}, {130.0f, 22.0f}, caption, 16.0f, palette::kSoftText, true,
          Text::Alignment::Left);
    row.value = &label(s, "Value", &o, {56.0f, -12.0f}, {110.0f, 22.0f}, "", 16.0f, palette::kText, true,
                       Text::Alignment::Right);
    row.slider = &slider(s, o, {0.0f, -32.0f}, 216.0f, min, max, min);
    return row;
}

}  // namespace

// Lays the entries out as two grids of three columns, one for pieces and one for items. The table
// must hold at least one entry, because the first button is returned by reference.
Object& buildEditorPalette(Scene& s, Object& root, EditorController& controller) {
    Object& panel = widget(s, "Palette", &root, {130.0f, 370.0f}, {244.0f, 560.0f});
    fill(panel, palette::kGlass, Image::Shape::RoundedPanel, 16.0f);
    Object* first = nullptr;
    int pieces = 0, items = 0;
    label(s, "PiecesTitle", &panel, {0.0f, 264.0f}, {220.0f, 26.0f}, "PIECES", 18.0f, palette::kGold, true);
    label(s, "ItemsTitle", &panel, {0.0f, 14.0f}, {220.0f, 26.0f}, "ITEMS", 18.0f, palette::kGold, true);
    for (const PaletteEntry& entry : editor::paletteEntries()) {
        const bool item = entry.kind == PaletteEntry::Kind::Item;
        // Refers to the counter of the entry's own kind, so each grid fills without gaps even if
        // the table mixes the kinds.
        int& n = item ? items : pieces;
        const float top = item ? -24.0f : 216.0f;
        // The remainder picks the column and the integer division the row: piece n = 0 lands at
        // (-78, 216) and n = 4 in the middle of the second row, at (0, 146). A fourth row of
        // pieces would come at y = 6, on the ITEMS title.
        const vec2 pos{(static_cast<float>(n % 3) - 1.0f) * (kCell.x + 4.0f),
                       top - static_cast<float>(n / 3) * (kCell.y + 4.0f)};
        ++n;
        auto& b = ui::button(s, entry.name, &panel, pos, kCell, "", item ? palette::kQuiet : palette::kCard);
        drawIcon(s, b.object(), entry.icon, item ? palette::kGold : palette::kText);
        label(s, "Caption", &b.object(), {0.0f, -22.0f}, {kCell.x, 18.0f}, entry.caption, 12.0f, palette::kText, true);
        const std::string name = entry.name;
        // The name is captured by value but the controller by reference, so the controller must
        // outlive the button.
        b.onClick.push_back([&controller, name] { controller.usePalette(name); });
        if (first == nullptr) {
            first = &b.object();
        }
    }
    auto& mode = ui::button(s, "Mode", &panel, {0.0f, -252.0f}, {220.0f, 40.0f}, "INSERT AFTER", palette::kChoice, 18.0f);
    mode.onClick.push_back([&controller] { controller.toggleReplace(); });
    // This lookup needs ui::button to provide a child named "Label" that carries a Text.
    controller.widgets.mode = mode.object().findChild("Label")->get<Text>();
    return *first;
}

void buildEditorPiecePanel(Scene& s, Object& root, EditorController& controller) {
    editor::EditorWidgets& w = controller.widgets;
    Object& panel = widget(s, "Piece", &root, {1150.0f, 365.0f}, {256.0f, 590.0f});
    fill(panel, palette::kGlass, Image::Shape::RoundedPanel, 16.0f);
    w.piece = &label(s, "Caption", &panel, {0.0f, 272.0f}, {240.0f, 30.0f}, "", 18.0f, palette::kGold, true);
    auto small = [&](const char* name, float x, const char* caption, glm::vec4 face) -> engine::Button& {
        return ui::button(s, name, &panel, {x, 238.0f}, {70.0f, 34.0f}, caption, face, 16.0f);
    };
    small("Previous", -82.0f, "<", palette::kQuiet).onClick.push_back([&controller] { controller.stepPiece(-1); });
    small("Next", 0.0f, ">", palette::kQuiet).onClick.push_back([&controller] { controller.stepPiece(1); });
    small("Delete", 82.0f, "DELETE", palette::kDanger).onClick.push_back([&controller] { controller.removePiece(); });

    Object& params = widget(s, "Params", &panel, {0.0f, 214.0f}, {240.0f, 10.0f});
    for (std::size_t k = 0; k < editor::kPieceParamRanges.size(); ++k) {
        const editor::PieceParamRange& r = editor::kPieceParamRanges[k];
        // The rows are all created at the same place; this function does not space them out. The
        // caption doubles as the object's name, so it is part of the row's path.
        editor::EditorWidgets::ParamRow row = sliderRow(s, params, r.caption, {0.0f, 0.0f}, r.caption, r.min, r.max);
        if (r.param == editor::PieceParam::Direction) {
            row.slider->setWholeNumbers(true);
        }
        // The table index stands for the parameter in both callbacks. Rows are pushed in table
        // order, so w.params has to be empty on entry for w.params[index] to be the matching row.
        const int index = static_cast<int>(k);
        row.slider->onValueChanged.push_back([&controller, index](float v) { controller.setParam(index, v); });
        // Pressing a row makes it the one [ and ] change.
        auto& touch = row.slider->object().add<engine::EventTrigger>();
        touch.pointerDown.push_back([&controller, index](const engine::PointerEvent&) { controller.focusParam(index); });
        w.params.push_back(row);
    }

    Object& item = widget(s, "Item", &panel, {0.0f, -172.0f}, {240.0f, 10.0f});
    label(s, "Title", &item, {0.0f, 0.0f}, {220.0f, 22.0f}, "NEXT ITEM ON THIS PIECE", 14.0f, palette::kGold, true);
    auto at = sliderRow(s, item, "At", {0.0f, -14.0f}, "DISTANCE", 0.0f, 40.0f);
    auto offset = sliderRow(s, item, "Offset", {0.0f, -62.0f}, "OFFSET", -10.0f, 10.0f);
    // sliderRow left this slider at its minimum, -10, while an offset starts from the middle.
    offset.slider->setValueWithoutNotify(0.0f);
    w.itemAt = at.slider;
    w.itemAtValue = at.value;
    w.itemOffset = offset.slider;
    w.itemOffsetValue = offset.value;
    // Both sliders share this handler: it ignores the value passed in and reads the two of them,
    // so moving either sends distance and offset together. w refers to the controller's own
    // widgets, so it stays valid after this function returns, for as long as the controller lives.
    auto place = [&controller, &w](float) { controller.placeItemAt(w.itemAt->value(), w.itemOffset->value()); };
    at.slider->onValueChanged.push_back(place);
    offset.slider->onValueChanged.push_back(place);
}

}  // namespace game
