// CustomCoursesList: the Custom panel's list of the player's course files, read anew each time the
// panel shows (a file copied in by hand appears), each with its record and medal, PLAY and EDIT;
// a file that does not load is listed with its error and cannot be played.
#pragma once

#include "engine/core/Component.h"

#include <filesystem>
#include <string>

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class CustomCoursesList : public engine::Component {
public:
    static constexpr int kRowsPerPage = 6;

    // Scene data.
    std::filesystem::path folder;          // empty: the custom course folder
    engine::Object* rows = nullptr;        // where the rows are made ("Row0", "Row1", ...)
    engine::Text* status = nullptr;        // "3 courses", or why a course could not start
    engine::Object* previousPage = nullptr;
    engine::Object* nextPage = nullptr;
    engine::AudioSource* click = nullptr;

    void onEnable() override;
    void turnPage(int delta);
    // Reads the folder again and shows the current page.
    void refresh();

private:
    void play(const std::filesystem::path& file);
    void edit(const std::filesystem::path& file);

    int page_ = 0;
};

}  // namespace game
