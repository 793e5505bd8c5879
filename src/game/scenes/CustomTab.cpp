/*
 * Builds the panel of custom courses over the level map, and the button on the map that opens it.
 * The panel is made once and hidden; the buttons only switch it on and off, so its widgets and its
 * list component stay in place between visits. The button callbacks keep references to the panel,
 * the list and the click sound, which must therefore live as long as the buttons.
 */
#include "game/scenes/CustomTab.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/editor/ui/EditorLaunch.h"
#include "game/menu/CustomCoursesList.h"
#include "game/scenes/UiKit.h"

namespace game {

using engine::Image;
using engine::Object;

void buildCustomTab(engine::Scene& s, Object& menuRoot, Object& levelMap, engine::AudioSource& click) {
    using ui::kHeight;
    using ui::kWidth;
    // Covers the whole screen from its lower left corner. Children of the panel are placed from
    // that corner, while those of the bar below are placed from the bar's centre.
    Object& panel = ui::widget(s, "Custom", &menuRoot, {0.0f, 0.0f}, {kWidth, kHeight}, {0.0f, 0.0f});
    ui::fill(panel, palette::kBackdrop, Image::Shape::Rectangle);
    panel.setActive(false);
    // Its centre lies 45 below the top, half its height of 90, so the bar meets the screen's upper
    // edge.
    Object& bar = ui::widget(s, "TopBar", &panel, {kWidth * 0.5f, kHeight - 45.0f}, {kWidth, 90.0f});
    ui::fill(bar, palette::kBar, Image::Shape::Rectangle);
    ui::label(s, "Title", &bar, {0.0f, 0.0f}, {600.0f, 70.0f}, "CUSTOM COURSES", 40.0f, palette::kText, true);
    auto& back = ui::button(s, "Back", &panel, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    back.onClick.push_back([&click, &panel] {
        click.play();
        panel.setActive(false);
    });
    auto& make = ui::button(s, "NewCourse", &panel, {kWidth - 150.0f, kHeight - 45.0f}, {240.0f, 56.0f}, "NEW COURSE",
                            palette::kAction, 24.0f);
    make.onClick.push_back([&click, &s] {
        click.play();
        editor::openNewCourse(s.engine());
    });
    // Column heads over the rows' name, best time and medal.
    ui::label(s, "Course", &panel, {390.0f, 600.0f}, {380.0f, 30.0f}, "COURSE", 18.0f, palette::kSoftText, true,
              engine::Text::Alignment::Left);
    ui::label(s, "Best", &panel, {720.0f, 600.0f}, {150.0f, 30.0f}, "BEST", 18.0f, palette::kSoftText, true);
    ui::label(s, "Medal", &panel, {815.0f, 600.0f}, {90.0f, 30.0f}, "MEDAL", 18.0f, palette::kSoftText, true);

    // The component does nothing useful until its pointers are set, so all of rows, status, click
    // and the two page buttons are filled in before this function ends.
    auto& list = panel.add<CustomCoursesList>();
    list.rows = &ui::widget(s, "List", &panel, {640.0f, 550.0f}, {900.0f, 10.0f});
    list.status = &ui::label(s, "Status", &panel, {640.0f, 70.0f}, {900.0f, 30.0f}, "", 20.0f, palette::kSoftText, true);
    list.click = &click;
    auto& previous = ui::button(s, "PreviousPage", &panel, {360.0f, 120.0f}, {140.0f, 48.0f}, "PREVIOUS", palette::kQuiet, 20.0f);
    // Paging goes through the list, which keeps the page; the button passes only the direction, -1
    // back or 1 forward.
    previous.onClick.push_back([&list] { list.turnPage(-1); });
    auto& next = ui::button(s, "NextPage", &panel, {920.0f, 120.0f}, {140.0f, 48.0f}, "NEXT", palette::kQuiet, 20.0f);
    next.onClick.push_back([&list] { list.turnPage(1); });
    list.previousPage = &previous.object();
    list.nextPage = &next.object();

    // A child of the level map and not of the panel, so it can be pressed while the panel is
    // hidden.
    auto& open = ui::button(s, "CustomCourses", &levelMap, {275.0f, kHeight - 45.0f}, {180.0f, 56.0f}, "CUSTOM",
                            palette::kChoice, 24.0f);
    open.onClick.push_back([&click, &panel] {
        click.play();
        panel.setActive(true);
    });
}

}  // namespace game
