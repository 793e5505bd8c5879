// The proof of a custom course: `skyramp --validate-course` as a sharing site or CI runs it, and
// the editor's background proof that sets the medal times.
#include "app/CourseValidation.h"

#include "game/editor/CourseDraft.h"
#include "game/editor/CourseProof.h"

#include "ProgramOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(SKYRAMP_TEST_DIR) / "app/fixtures";

// Standard error is dropped, so the words looked for have to stand in the report on standard
// output.
ProgramOutput validateCourse(const fs::path& file) {
    return runCommand(std::string(SKYRAMP_BINARY) + " --validate-course " + file.string() + " 2>/dev/null");
}

TEST(ValidateCourse, ExitStatusAndReportSayWhetherTheCourseCanBeWon) {
    struct Case {
        fs::path file;
        int exitCode;
        const char* says;
    };
    // Status 0 means the course was won, 1 that it was driven and lost, and 2 that the file could
    // not be judged at all, either because it holds another kind of course or because it cannot be
    // read.
    const Case cases[] = {
        {kFixtures / "custom-short.json", 0, "won: \"timeLimit\": "},
        {kFixtures / "custom-long-gap.json", 1, "not won: piece 1: car 1 fell"},
        {fs::path(SKYRAMP_TEST_DIR) / "game/course/fixtures/small.json", 2, "is not a custom course"},
        {kFixtures / "absent.json", 2, "cannot be read"},
    };
    for (const Case& c : cases) {
        const ProgramOutput o = validateCourse(c.file);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.file << "\n" << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << c.file << "\n" << o.out;
    }
}

// A course built by edits, proved in the background as the editor does it.
class CourseProofTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time from sharing one scratch
        // file.
        scratch_ = fs::temp_directory_path() / ("skyramp-proof-" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override { fs::remove(scratch_); }

    // Runs one proof to its end. The caller passes the proof in because it needs provedDigest()
    // afterwards; if no result is there, a default outcome is returned rather than reading an
    // empty optional.
    game::editor::ProofOutcome prove(game::editor::CourseDraft& draft, game::editor::CourseProof& proof) {
        std::string error;
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and cannot be used
        // in a function that returns an outcome.
        EXPECT_TRUE(proof.start(draft, scratch_, app::proveCourse, error)) << error;
        // The bar only moves forward, within 0..1, however the runs are timed.
        float last = 0.0f;
        // Polls every 5 ms and compares each reading with the one before; last starts at 0, which
        // also gives the lower bound for the first reading.
        while (proof.running()) {
            const float now = proof.progress();
            EXPECT_GE(now, last);
            EXPECT_LE(now, 1.0f);
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        proof.wait();
        EXPECT_FALSE(proof.running());
        EXPECT_EQ(proof.progress(), 1.0f);
        return proof.result().value_or(game::editor::ProofOutcome{});
    }

    fs::path scratch_;
};

TEST_F(CourseProofTest, AWinnableCourseGetsItsMedalsAndTimeLimitAndIsReady) {
    game::editor::CourseDraft draft("Proof");
    ASSERT_TRUE(draft.insertPiece(1, game::editor::defaultPiece(game::PieceType::Curve, draft.content().course)));
    ASSERT_TRUE(draft.insertPiece(2, game::editor::defaultPiece(game::PieceType::Straight, draft.content().course)));
    ASSERT_TRUE(draft.addItem({"checkpoint", 100.0f, 0.0f, {}}));
    ASSERT_TRUE(draft.moveItem(2, 220.0f, 0.0f));  // the finish, onto the last straight
    game::editor::CourseProof proof;
    const game::editor::ProofOutcome outcome = prove(draft, proof);
    ASSERT_TRUE(outcome.won) << outcome.reason << "\n" << outcome.report;
    // Checked with ASSERT because the minimum below is dereferenced, which must not happen on an
    // empty list.
    ASSERT_EQ(outcome.runTimes.size(), app::kValidatedCars.size());
    const float fastest = *std::min_element(outcome.runTimes.begin(), outcome.runTimes.end());
    // The author medal comes from the fastest of the runs. The tolerance leaves room for rounding
    // to a hundredth of a second.
    EXPECT_NEAR(outcome.medals.author, fastest, 0.011f);
    EXPECT_LE(outcome.medals.gold, outcome.medals.silver);
    EXPECT_LE(outcome.medals.bronze, outcome.timeLimit);
    // The limit falls on whole steps of 5 s: 60 leaves 0 and passes, 62 would leave 2. Multiples
    // of 5 are exact in a float, so no tolerance is needed.
    EXPECT_EQ(std::fmod(outcome.timeLimit, 5.0f), 0.0f);

    // The digest ties the outcome to the content it was proved on. The same call with the same
    // arguments succeeds here and is refused after the edit below.
    ASSERT_TRUE(game::editor::applyProof(draft, outcome, proof.provedDigest()));
    EXPECT_TRUE(draft.ready());
    EXPECT_EQ(draft.content().course.medals.author, outcome.medals.author);
    EXPECT_EQ(draft.document()["timeLimit"], outcome.timeLimit);
    // An edit since the proof undoes "ready"; the proof's times no longer apply to the changed course.
    ASSERT_TRUE(draft.setPieceParam(0, game::editor::PieceParam::Length, 160.0f));
    EXPECT_FALSE(draft.ready());
    EXPECT_FALSE(game::editor::applyProof(draft, outcome, proof.provedDigest()));
    // The proof's results are no undo steps of their own: two undos take back the length and the
    // finish's move, and with them the times found for that content.
    ASSERT_TRUE(draft.undo());
    ASSERT_TRUE(draft.undo());
    EXPECT_FALSE(draft.content().course.hasMedals);
}

TEST_F(CourseProofTest, AnUnwinnableCourseNamesThePieceWhereItFailed) {
    game::editor::CourseDraft draft("Too far");
    game::PieceDesc gap = game::editor::defaultPiece(game::PieceType::Gap, draft.content().course);
    // Long enough that the cars fall, yet the draft still lists no problems, so the failure has to
    // come from driving the course and not from the editor's rules.
    gap.length = 70.0f;
    ASSERT_TRUE(draft.insertPiece(1, gap));
    ASSERT_TRUE(draft.insertPiece(2, game::editor::defaultPiece(game::PieceType::Straight, draft.content().course)));
    ASSERT_TRUE(draft.moveItem(1, 250.0f, 0.0f));
    // The message is evaluated only when the assertion fails, that is when the list has a front()
    // to read.
    ASSERT_TRUE(draft.problems().empty()) << draft.problems().front().reason;
    game::editor::CourseProof proof;
    const game::editor::ProofOutcome outcome = prove(draft, proof);
    EXPECT_FALSE(outcome.won);
    // Pieces count from 0, so 1 is the gap inserted above.
    EXPECT_EQ(outcome.piece, 1) << outcome.reason;
    EXPECT_NE(outcome.reason.find("fell"), std::string::npos) << outcome.reason;
    // The draft is unchanged since the proof, so here it is the lost outcome, not a stale digest,
    // that gets refused.
    EXPECT_FALSE(game::editor::applyProof(draft, outcome, proof.provedDigest()));
    EXPECT_FALSE(draft.ready());
}

TEST_F(CourseProofTest, ACancelledProofSetsNothing) {
    game::editor::CourseDraft draft("Cancelled");
    game::editor::CourseProof proof;
    std::string error;
    ASSERT_TRUE(proof.start(draft, scratch_, app::proveCourse, error)) << error;
    EXPECT_FALSE(proof.start(draft, scratch_, app::proveCourse, error)) << "one proof at a time";
    proof.cancel();
    proof.wait();
    const auto outcome = proof.result();
    // A cancelled proof still has a result, so a caller must look at won and not merely at whether
    // a result exists.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->won);
    EXPECT_EQ(outcome->reason, "cancelled");
    EXPECT_FALSE(game::editor::applyProof(draft, *outcome, proof.provedDigest()));
}

}  // namespace
