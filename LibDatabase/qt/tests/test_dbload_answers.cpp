// Every answer to every question of the open-and-create wizard ends the run
// with exactly one terminal signal and leaves no panel over the window.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/qt/tests/wizardtestsupport.h"

#include <functional>

namespace {

using hvguitest::ModalAnswerer;
using wizardtest::press;

// Declared ahead because the two types need each other: AnswerCase holds a function that takes the
// fixture, and the fixture is parameterised on AnswerCase.
class LoadAnswers;

// One question answered one way. The setup makes the files and returns the
// file to open; the answers run in order; the run must end with the signal
// named by the end ("complete", "failed", "cancelled") and leave the file
// loaded or not.
struct AnswerCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and limited to
    // characters GoogleTest accepts there.
    const char* name;
    // Holds either a pointer to a member function, which std::function calls on the fixture passed
    // in, or a lambda. corrupt_file() needs the lambda, because a default argument is not part of
    // a member pointer's type.
    std::function<std::string(LoadAnswers&)> setup;
    // One entry for each box that must appear, since the test compares this count with the number
    // of titles seen. "Try Again" on a lock that is still held therefore needs a second answer for
    // the repeated question.
    std::vector<ModalAnswerer::Answer> answers;
    // Compared as a prefix, because "complete" is followed by the file name.
    const char* end;
    bool loaded;
    // True sends the path through create() instead of load(), which is how the overwrite question
    // is reached.
    bool createPath;
};

// Supplies the setups named in the case table. Each one puts a file in the state that raises one
// particular question and returns the path to open; the test body then plays the answers and
// checks the signal, the panel and the database.
class LoadAnswers : public wizardtest::WizardTest, public ::testing::WithParamInterface<AnswerCase> {
public:
    LoadAnswers() : WizardTest("dbloadanswers") {}

    std::string missing_file() {
        const std::string missing = file("missing.hvprayer");
        add_recent(missing);
        return missing;
    }
    std::string missing_with_previous() {
        // The earlier file is added first, so that it stands behind the missing one in the recent
        // list, where "Previous" looks for it.
        add_recent(new_file("previous.hvprayer"));
        return missing_file();
    }
    std::string locked_file() {
        const std::string path = new_file("locked.hvprayer");
        // Kept in a member because the lock has to outlast the setup and hold through the whole
        // run.
        m_other.reset(new wizardtest::OtherInstance(path));
        return path;
    }
    std::string corrupt_session() {
        const std::string path = new_file("partial.hvprayer");
        // The session's location is asked of the database, and its folder may not exist yet, so it
        // is made before the unreadable session is written.
        const std::string session = m_window->db()->session()->session_file_path(path);
        make_directory(directory_part(session), true);
        hvtest::write_file(session, "not a session\n");
        return path;
    }
    std::string left_over_files() {
        const std::string path = new_file("leftover.hvprayer");
        // A ".new" file beside an intact database is enough to raise the temporary files question.
        hvtest::write_file(path + ".new", "half written\n");
        return path;
    }
    std::string corrupt_file(const std::string& name = "corrupt.hvprayer") {
        const std::string path = file(name);
        hvtest::write_file(path, "this is no database\n");
        return path;
    }
    std::string corrupt_with_copy() {
        const std::string path = corrupt_file("restorable.hvprayer");
        const std::string copy = new_file("good.hvprayer");
        // The good copy goes where the "Auto-Saved" answer looks for it: the companion path of the
        // damaged file plus ".lkg". The test "CorruptAutoSavedNone" leaves this out and must fail.
        const std::string lkg = companion_file_path(path) + ".lkg";
        make_directory(directory_part(lkg), true);
        copy_file(copy, lkg, true, true);
        return path;
    }
    std::string existing_file() { return new_file("existing.hvprayer"); }

    std::unique_ptr<wizardtest::OtherInstance> m_other;
};

// The box closed with its window's close button: no button answers.
ModalAnswerer::Answer close_box() { return hvguitest::close_it(); }

// Names start with the question and go on with the answer. Closing a box counts as its declining
// answer: for a missing, locked, partly saved or left-over file it ends in "failed" like "Quit",
// while for the overwrite question it ends in "cancelled" like "No".
const AnswerCase kCases[] = {
    {"MissingFindItCancelled", &LoadAnswers::missing_file, {press("Find It"), close_box()}, "failed", false, false},
    {"MissingCreateNew", &LoadAnswers::missing_file, {press("Create New")}, "complete", true, false},
    {"MissingPrevious", &LoadAnswers::missing_with_previous, {press("Previous")}, "complete", true, false},
    {"MissingQuit", &LoadAnswers::missing_file, {press("Quit")}, "failed", false, false},
    {"MissingClosed", &LoadAnswers::missing_file, {close_box()}, "failed", false, false},
    {"LockedQuit", &LoadAnswers::locked_file, {press("Quit")}, "failed", false, false},
    {"LockedOpenAnywayOpensReadOnly",
     &LoadAnswers::locked_file,
     {press("Open Anyway"), press("Ok")},
     "complete",
     true,
     false},
    {"LockedTryAgainAsksAgain", &LoadAnswers::locked_file, {press("Try Again"), press("Quit")}, "failed", false, false},
    {"LockedClosed", &LoadAnswers::locked_file, {close_box()}, "failed", false, false},
    {"PartialDelete", &LoadAnswers::corrupt_session, {press("Delete"), press("Ok")}, "complete", true, false},
    {"PartialQuit", &LoadAnswers::corrupt_session, {press("Quit")}, "failed", false, false},
    {"PartialClosed", &LoadAnswers::corrupt_session, {close_box()}, "failed", false, false},
    {"TempDelete", &LoadAnswers::left_over_files, {press("Delete"), press("Ok")}, "complete", true, false},
    {"TempQuit", &LoadAnswers::left_over_files, {press("Quit")}, "failed", false, false},
    {"TempClosed", &LoadAnswers::left_over_files, {close_box()}, "failed", false, false},
    {"CorruptOk", [](LoadAnswers& t) { return t.corrupt_file(); }, {press("Ok")}, "failed", false, false},
    {"CorruptDeleteConfirmed",
     [](LoadAnswers& t) { return t.corrupt_file(); },
     {press("Delete"), press("Ok")},
     "complete",
     true,
     false},
    {"CorruptDeleteCancelled",
     [](LoadAnswers& t) { return t.corrupt_file(); },
     {press("Delete"), press("Cancel")},
     "failed",
     false,
     false},
    {"CorruptDeleteClosed",
     [](LoadAnswers& t) { return t.corrupt_file(); },
     {press("Delete"), close_box()},
     "failed",
     false,
     false},
    {"CorruptAutoSaved", &LoadAnswers::corrupt_with_copy, {press("Auto-Saved")}, "complete", true, false},
    {"CorruptAutoSavedNone",
     [](LoadAnswers& t) { return t.corrupt_file(); },
     {press("Auto-Saved")},
     "failed",
     false,
     false},
    {"CorruptClosed", [](LoadAnswers& t) { return t.corrupt_file(); }, {close_box()}, "failed", false, false},
    {"OverwriteYes", &LoadAnswers::existing_file, {press("Yes")}, "complete", true, true},
    {"OverwriteNo", &LoadAnswers::existing_file, {press("No")}, "cancelled", false, true},
    {"OverwriteQuit", &LoadAnswers::existing_file, {press("Quit")}, "failed", false, true},
    {"OverwriteClosed", &LoadAnswers::existing_file, {close_box()}, "cancelled", false, true},
};

TEST_P(LoadAnswers, EndsWithOneSignalAndNoPanel) {
    const AnswerCase& c = GetParam();
    // The setup runs before the recent list is looked at, because some setups fill that list
    // themselves. A list left empty would bring up the first-run wizard, for which the table has
    // no answer.
    const std::string path = c.setup(*this);
    // Not a first run.
    if (HVApplication::instance()->recent_files().empty()) add_recent(path);
    ModalAnswerer answerer;
    for (const auto& answer : c.answers) answerer.then(answer);
    if (c.createPath)
        create(path, answerer);
    else
        load(path, answerer);
    // Pending work is let through before the signals are counted, so that a second one would show
    // up.
    wizardtest::settle();
    // Has to be an ASSERT, since the next check reads the first entry.
    ASSERT_EQ(1u, m_ends.size()) << ::testing::PrintToString(m_ends);
    EXPECT_EQ(0u, m_ends[0].find(c.end)) << m_ends[0];
    EXPECT_EQ(nullptr, current_wizard());
    EXPECT_EQ(c.loaded, m_window->db()->is_loaded());
    // As many boxes as answers: a question that was skipped, or one that was asked once too often,
    // fails here even when the final signal is right.
    EXPECT_EQ(static_cast<int>(c.answers.size()), static_cast<int>(answerer.titles().size()));
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, LoadAnswers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace
