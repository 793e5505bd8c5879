/*
 * Turns the course files found in a folder into one page of rows under an object of the menu.
 * refresh() is the centre of it: it reads the folder, clears the old rows, clamps the shared page_
 * and builds labels and buttons for the courses on that page. Enabling the component and turning a
 * page both lead there. The row buttons call play() or edit(), which hand the file to the game or
 * the editor and write a failure into the status line.
 */
#include "game/menu/CustomCoursesList.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/editor/CustomCourses.h"
#include "game/editor/ui/EditorLaunch.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/CustomCoursePlay.h"
#include "game/scenes/UiKit.h"
#include "game/trial/MedalLook.h"
#include "game/trial/RecordBook.h"
#include "game/trial/TimeText.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

using engine::Image;
using engine::Object;
using engine::Text;

constexpr float kRowHeight = 72.0f;

// The loader's first problem, without the file's name it starts with.
std::string firstProblem(const std::string& error) {
    std::string line = error.substr(0, error.find('\n'));
    // A line of up to 110 characters is kept whole; one of 111 becomes 107 characters plus the
    // three dots, so the result never exceeds 110.
    return line.size() > 110 ? line.substr(0, 107) + "..." : line;
}

}  // namespace

void CustomCoursesList::onEnable() { refresh(); }

// Does no range check of its own: refresh() clamps page_ before using it, so a step past either
// end lands on the first or last page.
void CustomCoursesList::turnPage(int delta) {
    page_ += delta;
    refresh();
}

void CustomCoursesList::play(const std::filesystem::path& file) {
    std::string error;
    // The car chosen in the showroom; car 1 before any was chosen.
    const int car = MainMenu::carNumber >= 1 ? MainMenu::carNumber : 1;
    if (!startCustomCourse(engine(), file, car, error)) {
        status->text = "Cannot play: " + firstProblem(error);
    }
}

void CustomCoursesList::edit(const std::filesystem::path& file) {
    std::string error;
    if (!editor::openCourseInEditor(engine(), file, error)) {
        status->text = "Cannot edit: " + firstProblem(error);
    }
}

void CustomCoursesList::refresh() {
    if (rows == nullptr) {
        return;
    }
    // The rows of the previous read go first, since new ones are always built from scratch under
    // the same parent with the same names.
    for (Object* old : rows->children()) {
        old->destroy();
    }
    const std::vector<editor::CustomCourse> courses =
        editor::listCustomCourses(folder.empty() ? editor::customCourseFolder() : folder);
    // Rounds up: 13 courses give (13 + 5) / 6 = 3 pages. An empty folder would give 0, and the
    // minimum of 1 keeps the clamp's upper bound from falling below its lower one.
    const int pages = std::max(1, (static_cast<int>(courses.size()) + kRowsPerPage - 1) / kRowsPerPage);
    // The folder may have shrunk since the last read, so page_ can lie past the end even when
    // nobody turned a page.
    page_ = std::clamp(page_, 0, pages - 1);
    status->text = courses.empty() ? std::string("No courses yet: make one with NEW COURSE.")
                                   : fmt::format("{} course{}, page {} of {}", courses.size(),
                                                 courses.size() == 1 ? "" : "s", page_ + 1, pages);
    previousPage->setActive(page_ > 0);
    nextPage->setActive(page_ + 1 < pages);

    engine::Scene& s = scene();
    const int first = page_ * kRowsPerPage;
    // With 8 courses and page_ 1, first is 6 and last is min(8, 12) = 8, so the last page has two
    // rows.
    const int last = std::min(static_cast<int>(courses.size()), first + kRowsPerPage);
    for (int i = first; i < last; ++i) {
        const editor::CustomCourse& c = courses[static_cast<std::size_t>(i)];
        const float y = -kRowHeight * static_cast<float>(i - first);
        Object& row = ui::widget(s, fmt::format("Row{}", i - first), rows, {0.0f, y}, {900.0f, kRowHeight - 8.0f});
        ui::fill(row, c.ok() ? palette::kCard : glm::vec4(0.30f, 0.06f, 0.08f, 0.97f), Image::Shape::RoundedPanel, 14.0f)
            .raycastTarget = false;
        ui::label(s, "Name", &row, {-250.0f, c.ok() ? 0.0f : 14.0f}, {380.0f, 30.0f}, c.name, 22.0f, palette::kText, true,
                  Text::Alignment::Left);
        // A course that failed to load gets its error and no buttons; the continue below also
        // skips the record lookup.
        if (!c.ok()) {
            ui::label(s, "Error", &row, {-10.0f, -14.0f}, {860.0f, 24.0f}, firstProblem(c.error), 14.0f,
                      palette::kSoftText, false, Text::Alignment::Left);
            ui::label(s, "Unplayable", &row, {330.0f, 14.0f}, {220.0f, 26.0f}, "CANNOT BE PLAYED", 16.0f, palette::kText,
                      true);
            continue;
        }
        const trial::RunRecord record = trial::RecordBook::read(0, c.digest);
        ui::label(s, "Best", &row, {80.0f, 0.0f}, {150.0f, 30.0f}, record.best ? trial::runTimeText(*record.best) : "--:--.--",
                  22.0f, palette::kText, true);
        Object& medal = ui::widget(s, "Medal", &row, {175.0f, 0.0f}, {28.0f, 28.0f});
        ui::fill(medal, trial::medalColor(record.medal), Image::Shape::Circle).raycastTarget = false;
        // A copy of the path, because c refers into the local courses vector, which is gone by the
        // time a button is pressed.
        const std::filesystem::path file = c.file;
        auto& playButton = ui::button(s, "Play", &row, {270.0f, 0.0f}, {120.0f, 48.0f}, "PLAY", palette::kGo, 20.0f);
        playButton.onClick.push_back([this, file] {
            if (click != nullptr) click->play();
            play(file);
        });
        auto& editButton = ui::button(s, "Edit", &row, {386.0f, 0.0f}, {100.0f, 48.0f}, "EDIT", palette::kChoice, 20.0f);
        editButton.onClick.push_back([this, file] {
            if (click != nullptr) click->play();
            edit(file);
        });
    }
}

}  // namespace game
