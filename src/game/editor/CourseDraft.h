// CourseDraft: a course being edited, changed only by operations that apply whole or are refused with a reason.
#pragma once

#include "game/course/CourseDesc.h"
#include "game/course/CourseReader.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::editor {

// What a refusal or a problem concerns.
enum class DraftSite { Course, Piece, Item };

// A problem that stops the draft from being saved or played, or the reason an edit was refused.
struct DraftProblem {
    DraftSite site = DraftSite::Course;
    int index = -1;       // the piece or item entry; -1 for the course as a whole
    std::string reason;   // "field \"radius\": must be between 8 and 5000 m, is 4"
};

// The outcome of one edit: applied, or refused with why (the draft is then unchanged).
struct EditResult {
    bool applied = false;
    DraftProblem refusal;  // when refused
    int index = -1;        // when applied: the piece or item entry the edit made or changed
    explicit operator bool() const { return applied; }
};

// The parameters of a piece an editor sets, in the file's terms (a curve's bank leans into its
// turn, a gap's drop is positive downwards; Direction is +1 left, -1 right).
enum class PieceParam { Length, Radius, Angle, Direction, Rise, Pitch, Bank, Width, Transition, Drop };

// An item to place: its kind, where along the path, how far right of the center-line, and the
// kind's own fields as the file writes them ("count", "every", "offsetStep", "model", "size", ...).
struct ItemPlacement {
    std::string kind;
    float at = 0.0f;
    float offset = 0.0f;
    nlohmann::json fields = nlohmann::json::object();
};

// The edited content: the course's settings and pieces, and the file's item entries (one entry
// for a whole coin line). `course.items` is unused here; the built course has them expanded.
struct DraftContent {
    CourseDesc course;
    std::vector<nlohmann::json> items;
};

// A new piece of `type` with the fields an editor starts from (a 40 m straight, a 60 m radius
// 45 degree left curve, a 30 m ramp rising 3 m, a 16 m gap, ...).
PieceDesc defaultPiece(PieceType type, const CourseDesc& course);

class CourseDraft {
public:
    // A minimal valid custom course: a straight with a start and a finish.
    explicit CourseDraft(std::string title = "New course");
    // A draft of a read course file (shipped or custom); nothing when the file does not load.
    static std::optional<CourseDraft> fromFile(const std::filesystem::path& file, std::string* error = nullptr);
    // A draft of a course document; refused (with the loader's errors) when it does not load.
    static std::optional<CourseDraft> fromDocument(const nlohmann::json& document, std::string* error = nullptr);

    const DraftContent& content() const { return content_; }
    const std::vector<PieceDesc>& pieces() const { return content_.course.pieces; }
    const std::vector<nlohmann::json>& items() const { return content_.items; }

    // Pieces. `index` may be pieces().size() to append. Items after a piece move along with it.
    EditResult insertPiece(int index, const PieceDesc& piece);
    EditResult replacePiece(int index, const PieceDesc& piece);
    EditResult removePiece(int index);
    EditResult setPieceParam(int index, PieceParam param, float value);
    // The parameter as setPieceParam takes it; nothing when the piece has no such parameter.
    std::optional<float> pieceParam(int index, PieceParam param) const;

    // Items, kept in order along the path (an equal distance after the ones already there).
    EditResult addItem(const ItemPlacement& item);
    EditResult moveItem(int index, float at, float offset);
    // Sets one field of an item entry as the file writes it; a null value removes it.
    EditResult setItemField(int index, const std::string& field, const nlohmann::json& value);
    EditResult removeItem(int index);
    // An arc of `count` coins from `at`, `every` m apart, `offset` m right of the center-line,
    // rising `peak` m above a coin's usual height at its middle (over a jump): one entry per coin,
    // added as one edit. The index is the first coin's.
    EditResult addCoinArc(float at, float offset, int count, float every, float peak);

    // Course settings.
    EditResult setTitle(const std::string& title);
    EditResult setOrigin(const glm::vec3& position, float heading);
    EditResult setTheme(const std::string& theme);
    // The proof's results: medal times and the ready mark (see CourseProof); not undoable steps
    // of their own, they follow the content they were found for.
    EditResult setMedals(const MedalTimes& medals);
    EditResult setTimeLimit(float seconds);
    void markReady();
    // Validated, and unchanged since.
    bool ready() const;

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool undo();
    bool redo();

    // What stops the course from being saved or played: none means the document loads in the game.
    const std::vector<DraftProblem>& problems() const { return problems_; }
    // The course as the loader builds it (repeats expanded) when problems() is empty.
    const std::optional<CourseDesc>& built() const { return built_; }
    // The course as far as it can be built: pieces and items read, even with problems listed
    // (what an editor draws). A trailing jump gap shows without its missing landing.
    const std::optional<CourseDesc>& preview() const { return preview_; }

    // The course file's document and text, as saved.
    nlohmann::json document() const;
    std::string text() const;
    // The digest of the course's content without its title, medals, time limit and ready mark:
    // what a proof drove.
    std::string contentDigest() const;

private:
    explicit CourseDraft(DraftContent content);
    // Applies `next` when the course format takes it; `undoable` edits leave an undo step (the
    // proof's results do not: they follow the content they were found for).
    EditResult commit(DraftContent next, DraftSite site, int index, bool undoable = true);
    void rebuild();
    // Undo and redo: the content on top of `from` becomes the draft, the draft goes onto `to`.
    bool step(std::vector<DraftContent>& from, std::vector<DraftContent>& to);

    DraftContent content_;
    std::vector<DraftContent> undo_;
    std::vector<DraftContent> redo_;
    std::vector<DraftProblem> problems_;
    std::optional<CourseDesc> built_;
    std::optional<CourseDesc> preview_;
};

}  // namespace game::editor
