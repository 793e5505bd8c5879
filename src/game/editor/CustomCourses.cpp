/*
 * Finds, reads, names and writes the player's course files. Listing gathers the folder's paths
 * first and then reads them one by one, so a file that fails to load becomes an entry with an
 * error and the rest still follow. Saving refuses a draft with problems before it touches the
 * disk, then hands the text to the atomic writer.
 */
#include "game/editor/CustomCourses.h"

#include "engine/core/AtomicFile.h"
#include "engine/store/KeyValueStore.h"
#include "game/course/CourseReader.h"
#include "game/editor/CourseDraft.h"
#include "game/trial/CourseDigest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace game::editor {

std::filesystem::path customCourseFolder() { return engine::KeyValueStore::defaultPath().parent_path() / "courses"; }

CustomCourse readCustomCourse(const std::filesystem::path& file) {
    CustomCourse out;
    out.file = file;
    out.name = file.stem().string();
    CourseLoad load = loadCourseFile(file);
    if (!load.ok()) {
        out.error = load.errorText();
        return out;
    }
    if (!load.course->custom) {
        out.error = fmt::format("{}: is not a custom course (it has no \"custom\": true)", file.filename().string());
        return out;
    }
    // A refused file has returned above, with its digest still 0.
    out.digest = trial::courseDigest(file);
    if (!load.course->title.empty()) {
        out.name = load.course->title;
    }
    // Moved last, because the title is read from load.course above.
    out.course = std::move(load.course);
    return out;
}

std::vector<CustomCourse> listCustomCourses(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overloads make a missing folder or a failed step end the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting gives the list a stable one.
    std::sort(files.begin(), files.end());
    std::vector<CustomCourse> out;
    out.reserve(files.size());
    for (const auto& file : files) {
        out.push_back(readCustomCourse(file));
    }
    return out;
}

std::filesystem::path customCourseFile(const std::filesystem::path& folder, const std::string& name) {
    std::string stem;
    for (const char c : name) {
        // isalnum is undefined for negative values, hence the cast; the limit of 128 makes the
        // bytes of a non-ASCII UTF-8 letter count as separators.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 && u < 128) {
            stem += static_cast<char>(std::tolower(u));
        } else if (!stem.empty() && stem.back() != '-') {
            stem += '-';
        }
    }
    // A separator at the end leaves one dash: "Loop 2!" gives "loop-2-" and then "loop-2".
    while (!stem.empty() && stem.back() == '-') {
        stem.pop_back();
    }
    return folder / ((stem.empty() ? std::string("course") : stem.substr(0, 64)) + ".json");
}

bool saveCustomCourse(const CourseDraft& draft, const std::filesystem::path& file, std::string& error) {
    if (!draft.problems().empty()) {
        const DraftProblem& p = draft.problems().front();
        const std::string where = p.site == DraftSite::Piece  ? fmt::format("piece {}: ", p.index)
                                  : p.site == DraftSite::Item ? fmt::format("item {}: ", p.index)
                                                              : std::string();
        error = fmt::format("the course cannot be saved yet: {}{}", where, p.reason);
        return false;
    }
    return engine::writeFileAtomically(file, draft.text(), error);
}

}  // namespace game::editor
