/*
 * Edits courses through CourseDraft the way an editor would and checks what each edit does to
 * pieces, items, problems and history. An edit is either applied or refused with a site, an index
 * and a reason. A draft may be unfinished: problems() then lists what it lacks and built() is
 * empty, while preview() can still give a course to draw. Many tests start from jumpCourse(); the
 * others take a new draft, which has one 150 m straight, a start and a finish at 130 m.
 */
#include "game/editor/CourseDraft.h"

#include "game/course/CourseReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::editor {
namespace {

using Json = nlohmann::json;

PieceDesc piece(PieceType type, const CourseDraft& d) { return defaultPiece(type, d.content().course); }

// Matches a problem by site, index and part of its reason, so the exact wording may change around
// those words. Problems of the whole course use index -1.
bool hasProblem(const CourseDraft& d, DraftSite site, int index, const std::string& words) {
    for (const DraftProblem& p : d.problems()) {
        if (p.site == site && p.index == index && p.reason.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A jump course built the way an editor builds it: pieces appended one by one, then items.
CourseDraft jumpCourse() {
    // The order matters, since each edit is checked as it is made: the gap goes in behind a ramp
    // that is already there, and its landing follows. The new pieces start at 150 m, past the
    // items on the first straight. The result has five pieces and four item entries in path order:
    // start, coin line, checkpoint at 120 m and finish at 130 m. Tests below rely on these
    // indices.
    CourseDraft d("Jump");
    EXPECT_TRUE(d.insertPiece(1, piece(PieceType::Curve, d)));
    PieceDesc kicker = piece(PieceType::Ramp, d);
    EXPECT_TRUE(d.insertPiece(2, kicker));
    EXPECT_TRUE(d.setPieceParam(2, PieceParam::Pitch, 8.0f));
    EXPECT_TRUE(d.insertPiece(3, piece(PieceType::Gap, d)));
    EXPECT_TRUE(d.insertPiece(4, piece(PieceType::Straight, d)));
    EXPECT_TRUE(d.setPieceParam(4, PieceParam::Length, 60.0f));
    EXPECT_TRUE(d.addItem({"coin", 20.0f, -2.0f, {{"count", 5}, {"every", 6}}}));
    EXPECT_TRUE(d.addItem({"checkpoint", 120.0f, 0.0f, {}}));
    return d;
}

TEST(CourseDraft, ANewDraftIsAMinimalCourseTheGameLoads) {
    const CourseDraft d;
    EXPECT_TRUE(d.problems().empty());
    ASSERT_TRUE(d.built().has_value());
    const CourseLoad load = parseCourse(d.document(), "mine.json");
    ASSERT_TRUE(load.ok()) << load.errorText();
    EXPECT_TRUE(load.course->custom);
    EXPECT_EQ(load.course->level, 0);
    EXPECT_EQ(load.course->pieces.size(), 1u);
}

TEST(CourseDraft, BuildsACourseByEditsAndItemsFollowTheirPiece) {
    CourseDraft d = jumpCourse();
    // The finish stood at 130 m on the first straight, which the new pieces did not move.
    ASSERT_TRUE(d.moveItem(3, 280.0f, 0.0f)) << "the finish is the last entry";
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(d.problems().empty()) << d.problems().front().reason;
    ASSERT_TRUE(d.built().has_value());
    EXPECT_EQ(d.built()->pieces.size(), 5u);
    // One start, five coins, one checkpoint and one finish make eight items once built, though the
    // draft holds four entries.
    EXPECT_EQ(d.built()->items.size(), 8u) << "the coin line expands to five coins";
    EXPECT_EQ(d.items()[1].value("count", 0), 5) << "items stay in order along the path, the line one entry";

    // A piece inserted before the finish (on the landing) moves it on by its length; the
    // checkpoint on the first straight stays.
    ASSERT_TRUE(d.insertPiece(1, piece(PieceType::Straight, d)));
    EXPECT_FLOAT_EQ(d.items()[3]["at"].get<float>(), 320.0f);
    EXPECT_FLOAT_EQ(d.items()[2]["at"].get<float>(), 120.0f);
    EXPECT_TRUE(d.problems().empty());
    // Lengthening a piece moves what lies after its end, not what lies on it.
    ASSERT_TRUE(d.setPieceParam(0, PieceParam::Length, 170.0f));
    EXPECT_FLOAT_EQ(d.items()[3]["at"].get<float>(), 340.0f);
    EXPECT_FLOAT_EQ(d.items()[2]["at"].get<float>(), 120.0f);
    EXPECT_TRUE(d.problems().empty());
}

TEST(CourseDraft, RefusesAnInvalidPieceOrItemWithItsReasonAndStaysUnchanged) {
    struct Case {
        const char* what;
        std::function<EditResult(CourseDraft&)> edit;
        DraftSite site;
        int index;
        const char* reason;
    };
    // An item is refused under the index it would have had: one at 50 m falls between the coin
    // line at 20 and the checkpoint at 120, hence 2. For two gaps in a row the index is that of
    // the first one, 3, although the edit inserts at 4.
    const std::vector<Case> cases = {
        {"tight curve", [](CourseDraft& d) { return d.setPieceParam(1, PieceParam::Radius, 5.0f); }, DraftSite::Piece,
         1, "radius"},
        {"steep ramp", [](CourseDraft& d) { return d.setPieceParam(2, PieceParam::Rise, 25.0f); }, DraftSite::Piece, 2,
         "too steep"},
        {"two gaps", [](CourseDraft& d) { return d.insertPiece(4, piece(PieceType::Gap, d)); }, DraftSite::Piece, 3,
         "two gaps in a row"},
        {"gap first", [](CourseDraft& d) { return d.insertPiece(0, piece(PieceType::Gap, d)); }, DraftSite::Piece, 0,
         "road before and after"},
        {"long gap", [](CourseDraft& d) { return d.setPieceParam(3, PieceParam::Length, 120.0f); }, DraftSite::Piece, 3,
         "between 4 and 80"},
        {"no such field", [](CourseDraft& d) { return d.setPieceParam(0, PieceParam::Radius, 50.0f); },
         DraftSite::Piece, 0, "a straight piece has no radius"},
        {"no such piece", [](CourseDraft& d) { return d.removePiece(9); }, DraftSite::Piece, 9, "no piece 9"},
        {"bad model", [](CourseDraft& d) { return d.addItem({"prop", 50.0f, 20.0f, {{"model", "castle"}}}); },
         DraftSite::Item, 2, "model"},
        {"bad kind", [](CourseDraft& d) { return d.addItem({"teleporter", 50.0f, 0.0f, {}}); }, DraftSite::Item, 2,
         "kind"},
        {"kind change", [](CourseDraft& d) { return d.setItemField(0, "kind", "coin"); }, DraftSite::Item, 0,
         "keeps its kind"},
        {"bad theme", [](CourseDraft& d) { return d.setTheme("night"); }, DraftSite::Course, -1, "theme"},
    };
    for (const Case& c : cases) {
        // Each case gets a draft of its own, so the outcome of one cannot carry over into the
        // next. Comparing the full text before and after shows that a refused edit leaves no trace
        // in the document.
        CourseDraft d = jumpCourse();
        const std::string before = d.text();
        const EditResult r = c.edit(d);
        EXPECT_FALSE(r.applied) << c.what;
        EXPECT_EQ(r.refusal.site, c.site) << c.what;
        EXPECT_EQ(r.refusal.index, c.index) << c.what << ": " << r.refusal.reason;
        EXPECT_NE(r.refusal.reason.find(c.reason), std::string::npos) << c.what << ": " << r.refusal.reason;
        EXPECT_EQ(d.text(), before) << c.what;
    }
}

TEST(CourseDraft, RefusesRoadThatRunsIntoItself) {
    CourseDraft d;
    PieceDesc loop = piece(PieceType::Curve, d);
    ASSERT_TRUE(d.insertPiece(1, loop));
    // Radius and angle are set one at a time, and the draft must accept each state in between.
    // After 270 degrees at radius 30 the curve ends 30 m beside the first straight, pointing
    // across it. It has not touched it yet; the 40 m straight added next does, and so the refusal
    // names piece 2.
    ASSERT_TRUE(d.setPieceParam(1, PieceParam::Radius, 30.0f));
    ASSERT_TRUE(d.setPieceParam(1, PieceParam::Angle, 270.0f));
    const EditResult r = d.insertPiece(2, piece(PieceType::Straight, d));
    ASSERT_FALSE(r.applied);
    EXPECT_EQ(r.refusal.index, 2);
    EXPECT_NE(r.refusal.reason.find("runs into piece 0"), std::string::npos) << r.refusal.reason;
}

TEST(CourseDraft, ListsWhatAnUnfinishedCourseLacks) {
    CourseDraft d = jumpCourse();
    // The finish still stands at 130 m on the first straight, so taking away the landing does not
    // remove the road under it.
    ASSERT_TRUE(d.removePiece(4)) << "a jump waiting for its landing is allowed";
    EXPECT_TRUE(hasProblem(d, DraftSite::Piece, 3, "needs a landing"));
    EXPECT_FALSE(d.built().has_value());
    ASSERT_TRUE(d.preview().has_value()) << "the editor still draws it";
    EXPECT_EQ(d.preview()->pieces.size(), 4u);

    ASSERT_TRUE(d.removeItem(3)) << "the finish";
    EXPECT_TRUE(hasProblem(d, DraftSite::Course, -1, "no finish"));
    // Goes in as entry 2, between the coins at 20 m and the checkpoint at 120 m. Being 9 m off the
    // centre is listed as a problem and does not stop the edit, unlike an unknown kind or model.
    ASSERT_TRUE(d.addItem({"noz", 30.0f, 9.0f, {}}));
    EXPECT_TRUE(hasProblem(d, DraftSite::Item, 2, "off the road"));
}

TEST(CourseDraft, UndoAndRedoStepThroughWholeEdits) {
    CourseDraft d;
    const std::string start = d.text();
    ASSERT_FALSE(d.canUndo());
    ASSERT_TRUE(d.insertPiece(1, piece(PieceType::Curve, d)));
    ASSERT_TRUE(d.setPieceParam(1, PieceParam::Direction, -1.0f));
    const std::string twoEdits = d.text();
    EXPECT_FALSE(d.setPieceParam(1, PieceParam::Radius, 1.0f).applied);  // a refusal is no step

    ASSERT_TRUE(d.undo());
    // A direction of 1 is left and -1 is right. The first undo takes back the flip and not the
    // refused radius, which shows that refusals are kept out of the history.
    EXPECT_EQ(d.pieceParam(1, PieceParam::Direction), 1.0f);
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.text(), start);
    EXPECT_FALSE(d.undo());
    ASSERT_TRUE(d.redo());
    ASSERT_TRUE(d.redo());
    EXPECT_EQ(d.text(), twoEdits);
    EXPECT_FALSE(d.redo());

    ASSERT_TRUE(d.undo());
    ASSERT_TRUE(d.setTitle("Other"));
    EXPECT_FALSE(d.canRedo()) << "a new edit drops the steps undone";
}

TEST(CourseDraft, ACurveKeepsItsLeanWhenItsDirectionFlips) {
    CourseDraft d;
    ASSERT_TRUE(d.insertPiece(1, piece(PieceType::Curve, d)));
    ASSERT_TRUE(d.setPieceParam(1, PieceParam::Bank, 8.0f));
    ASSERT_TRUE(d.setPieceParam(1, PieceParam::Direction, -1.0f));
    // The parameter is the lean into the turn and has no side, so it reads 8 before and after the
    // flip. The document agrees: its direction becomes "right" and its bank stays 8.
    EXPECT_EQ(d.pieceParam(1, PieceParam::Bank), 8.0f);
    EXPECT_EQ(d.document()["pieces"][1]["bank"], 8.0);
    EXPECT_EQ(d.document()["pieces"][1]["direction"], "right");
}

TEST(CourseDraft, IsReadyOnlyWhileUnchangedSinceItsProof) {
    CourseDraft d;
    EXPECT_FALSE(d.ready());
    d.markReady();
    EXPECT_TRUE(d.ready());
    ASSERT_TRUE(d.setTitle("Renamed"));
    EXPECT_TRUE(d.ready()) << "a title is not what the proof drove";
    ASSERT_TRUE(d.setPieceParam(0, PieceParam::Length, 160.0f));
    EXPECT_FALSE(d.ready());
}

TEST(CourseDraft, ACoinArcRisesOverItsMiddleAsOneEdit) {
    CourseDraft d;
    // Five coins spaced 4 m apart from 40 m on stand at 40, 44, 48, 52 and 56. The outer ones keep
    // the base height of 1.2 m and the middle one, entry 3, rises to 1.2 + 3 = 4.2. With the start
    // and the finish that makes seven entries.
    ASSERT_TRUE(d.addCoinArc(40.0f, 1.0f, 5, 4.0f, 3.0f));
    ASSERT_EQ(d.items().size(), 7u);
    EXPECT_FLOAT_EQ(d.items()[1]["height"].get<float>(), 1.2f);
    EXPECT_FLOAT_EQ(d.items()[3]["height"].get<float>(), 4.2f) << "the middle coin, 3 m higher";
    EXPECT_FLOAT_EQ(d.items()[5]["at"].get<float>(), 56.0f);
    EXPECT_EQ(d.items()[6]["kind"], "finish");
    // A single undo removes all five coins and leaves the start and the finish.
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.items().size(), 2u);
    EXPECT_FALSE(d.addCoinArc(40.0f, 9.0f, 1, 4.0f, 3.0f).applied);
}

TEST(CourseDraft, AShippedLevelOpensAsACustomCopyWithNothingToMend) {
    std::string error;
    const auto d = CourseDraft::fromFile(std::filesystem::path(SKYRAMP_TEST_DIR) / "../data/levels/04.json", &error);
    ASSERT_TRUE(d.has_value()) << error;
    EXPECT_TRUE(d->problems().empty()) << d->problems().front().reason;
    EXPECT_TRUE(d->content().course.custom);
    EXPECT_FALSE(d->document().contains("level"));
    const CourseLoad level = loadCourseFile(std::filesystem::path(SKYRAMP_TEST_DIR) / "../data/levels/04.json");
    ASSERT_TRUE(level.ok());
    // The draft's built course is measured against the reader's own load of the same file, so
    // repeated items must expand to the same number on both routes.
    EXPECT_EQ(d->built()->items.size(), level.course->items.size());
    EXPECT_EQ(d->built()->pieces.size(), level.course->pieces.size());
}

}  // namespace
}  // namespace game::editor
