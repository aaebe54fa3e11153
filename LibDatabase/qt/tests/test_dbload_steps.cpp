// The open-and-create wizard's steps: first run, the open database, the
// questions' texts and buttons, templates and the recoveries.
#include "LibDatabase/qt/tests/wizardtestsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"
#include "LibGui/qt/dialog/hvtavrenloadqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/accessibletestsupport.h"

#include "tests/support/iosseamtestsupport.h"

#include <QLineEdit>

#include <algorithm>
#include <cerrno>

namespace {

using hvguitest::ModalAnswerer;
using wizardtest::press;

// Takes the load and create wizard through its branches with real files in a test folder. A test
// prepares the files and the recent list, queues answers for the boxes it expects, and calls
// load() or create(). It then compares the box titles, the texts and m_ends, which collects the
// wizard's signals. An answerer left empty serves as a check that no box came up. The recent list
// matters in nearly every load: while it is empty, the first-run wizard can step in before the
// question under test.
class LoadTest : public wizardtest::WizardTest {
protected:
    LoadTest() : WizardTest("dbload") {}
    ~LoadTest() override {
        // Templates stand beside the executable, outside the test's folder; one left there would
        // be offered to the next test that creates a file.
        for (const std::string& path : m_templates) delete_file(path, false);
    }

    // A template beside the executable, with its comment.
    std::string make_template(const std::string& name, const std::string& comment, int records) {
        // A real database is made first under a name ending in ".tmp", and only its edited text is
        // stored as a template.
        const std::string made = new_file(name + ".tmp", records);
        std::string text = hvtest::read_file(made);
        const std::string empty = "!Comment!\n";
        // Fills in the empty comment line: for "First" the line "!Comment!" becomes
        // "!Comment!First". If the text had no such line, find() would return npos and replace()
        // would throw std::out_of_range.
        text.replace(text.find(empty), empty.size(), "!Comment!" + comment + "\n");
        const std::string path = HVApplication::instance()->executable_dir() + "/" + name + "." + dbwintest::kAppType;
        EXPECT_TRUE(hvtest::write_file(path, text));
        m_templates.push_back(path);
        return path;
    }
    // Counts only slots that hold a TestNode; the cast gives null for an empty slot or another
    // type. The result can thus be compared with the number given when the file was made, such as
    // 4 for a template of four records.
    int record_count() const {
        int count = 0;
        for (int i = 0; i < m_window->db()->object_slot_count(); ++i)
            if (dynamic_cast<hvtest::TestNode*>(m_window->db()->object_at(i))) ++count;
        return count;
    }

    // A recent file that cannot be read, with a last-known-good copy of three records.
    std::string damaged_file_with_a_good_copy(const std::string& name) {
        const std::string path = file(name);
        // Being in the recent list keeps the first-run wizard away, so that the question about the
        // damaged file is the first to appear.
        add_recent(path);
        hvtest::write_file(path, "damaged\n");
        const std::string scratch = companion_file_path(path);
        make_directory(directory_part(scratch), true);
        copy_file(new_file("good.hvprayer", 3), scratch + ".lkg", true, true);
        return path;
    }

    // Paths to delete in the destructor. A test that writes a template without make_template() has
    // to add its path here.
    std::vector<std::string> m_templates;
};

TEST_F(LoadTest, RecentFilesSkipTheFirstRunWizardThoughTheDefaultFileIsMissing) {
    const std::string path = new_file("recent.hvprayer");
    add_recent(path);
    ASSERT_FALSE(file_exists(m_window->default_file()));
    ModalAnswerer none;
    // The answerer has no answers, and its empty title list afterwards shows that no box was
    // opened.
    load(path, none);
    EXPECT_TRUE(none.titles().empty());
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
}

TEST_F(LoadTest, FirstRunShowsTheFirstRunWizard) {
    // Choosing a new file ends in a signal of its own, "create " with text after it, while closing
    // the wizard ends in "failed". Both are compared as prefixes.
    const struct {
        ModalAnswerer::Answer answer;
        const char* end;
    } cases[] = {{[](QWidget* modal) { modal->findChild<QPushButton*>("initNewButton")->click(); }, "create "},
                 {hvguitest::close_it(), "failed"}};
    for (const auto& c : cases) {
        // Both passes use the same window and the same signal list, so the list is emptied before
        // each run.
        m_ends.clear();
        ModalAnswerer answers;
        answers.then(c.answer);
        load(file("first.hvprayer"), answers);
        EXPECT_EQ((std::vector<QString>{"Database Load"}), answers.titles());
        ASSERT_EQ(1u, m_ends.size());
        EXPECT_EQ(0u, m_ends[0].find(c.end)) << m_ends[0];
    }
}

TEST_F(LoadTest, AnExistingDefaultFileIsPutFirstWithoutTheFirstRunWizard) {
    const std::string defaultFile = m_window->default_file();
    // The content is copied from a real database, because the default file has to open and not
    // merely exist.
    ASSERT_TRUE(hvtest::write_file(defaultFile, hvtest::read_file(new_file("default.hvprayer"))));
    ModalAnswerer none;
    load(defaultFile, none);
    // Deleted before the checks, since a failing ASSERT below would return early and leave the
    // file for later tests.
    delete_file(defaultFile, false);
    EXPECT_TRUE(none.titles().empty());
    ASSERT_FALSE(HVApplication::instance()->recent_files().empty());
    EXPECT_EQ(defaultFile, HVApplication::instance()->recent_files().front());
    EXPECT_EQ(std::vector<std::string>{"complete " + defaultFile}, m_ends);
}

TEST_F(LoadTest, OpeningTheOpenFileCompletesOnceWithoutClosingIt) {
    const std::string path = new_file("open.hvprayer");
    add_recent(path);
    ASSERT_TRUE(m_window->open_file(path));
    // The committed record makes changed_since_full_write() true. Finding it still true after the
    // load is the sign that the open database was left alone and not closed and read again.
    dbwintest::commit_new_record(*m_window->db());
    load(path);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
}

TEST_F(LoadTest, CancellingTheSaveQuestionKeepsThePreviousFile) {
    const std::string previous = new_file("previous.hvprayer");
    const std::string next = new_file("next.hvprayer");
    add_recent(previous);
    ASSERT_TRUE(m_window->open_file(previous));
    // With auto-save off and a fresh record committed, closing the file has something to ask
    // about. The setting is put back at the end of the test.
    m_window->db()->files()->set_auto_save(false);
    dbwintest::commit_new_record(*m_window->db());
    ModalAnswerer answers;
    answers.then(press("Cancel"));
    // The third argument is the file to fall back on. Cancelling the close keeps that file open,
    // and the run still ends in "complete", naming the previous file and not the requested one.
    load(next, answers, previous);
    EXPECT_EQ(std::vector<std::string>{"complete " + previous}, m_ends);
    EXPECT_TRUE(loaded(previous));
    m_window->db()->files()->set_auto_save(true);
}

TEST_F(LoadTest, AFailedOpenAfterTheCloseReopensThePreviousFile) {
    const std::string previous = new_file("previous.hvprayer");
    const std::string corrupt = file("corrupt.hvprayer");
    hvtest::write_file(corrupt, "no database\n");
    add_recent(previous);
    ASSERT_TRUE(m_window->open_file(previous));
    ModalAnswerer answers;
    answers.then(press("Ok"));
    // The previous file is closed before the corrupt one is tried. After "Ok" the wizard opens the
    // fallback again, so one "complete" with the previous name is the only signal, and the failure
    // in between sends none.
    load(corrupt, answers, previous);
    EXPECT_EQ(std::vector<std::string>{"complete " + previous}, m_ends);
    EXPECT_TRUE(loaded(previous));
}

TEST_F(LoadTest, AFailingFallbackFails) {
    const std::string previous = new_file("previous.hvprayer");
    const std::string corrupt = file("corrupt.hvprayer");
    hvtest::write_file(corrupt, "no database\n");
    add_recent(previous);
    ASSERT_TRUE(m_window->open_file(previous));
    // The previous file is damaged once the close wizard has closed it.
    ModalAnswerer answers;
    answers.then([&](QWidget* modal) {
        // Written before the button is pressed, because that answer is what sends the wizard back
        // to the previous file.
        hvtest::write_file(previous, "damaged too\n");
        press("Ok")(modal);
    });
    // This second box is about the previous file, now unreadable too. With no further file to fall
    // back on, the run ends in "failed" and nothing is loaded.
    answers.then(press("Ok"));
    load(corrupt, answers, previous);
    EXPECT_EQ(std::vector<std::string>{"failed"}, m_ends);
    EXPECT_FALSE(m_window->db()->is_loaded());
}

TEST_F(LoadTest, MissingFileQuestionHasThreeOrFourButtons) {
    const struct {
        int recent;
        std::vector<std::string> buttons;
    } cases[] = {{1, {"Find It", "Create New", "Quit"}}, {2, {"Find It", "Create New", "Previous", "Quit"}}};
    for (const auto& c : cases) {
        m_ends.clear();
        const std::string missing = file("missing.hvprayer");
        // The second pass puts another file on the list ahead of the missing one, which gives
        // "Previous" something to open. On the first pass the missing file stands alone and the
        // button is left out.
        if (c.recent == 2) add_recent(new_file("other.hvprayer"));
        add_recent(missing);
        std::vector<std::string> buttons;
        std::vector<std::string> texts;
        ModalAnswerer answers;
        // The helpers are nested into a single answer: the buttons and the text are read while the
        // box is open, and then "Quit" is pressed.
        answers.then(wizardtest::read_buttons(buttons, wizardtest::read_and(texts, press("Quit"))));
        load(missing, answers);
        EXPECT_EQ(c.buttons, buttons);
        EXPECT_EQ(std::vector<std::string>{"Could not find or access " + missing + ". Do you want to:"}, texts);
        EXPECT_EQ((std::vector<QString>{"Load File"}), answers.titles());
        EXPECT_EQ(std::vector<std::string>{"failed"}, m_ends);
    }
}

TEST_F(LoadTest, PreviousOpensTheSecondRecentFile) {
    const std::string other = new_file("other.hvprayer");
    // Added before the missing file, so it stands second in the recent list.
    add_recent(other);
    const std::string missing = file("missing.hvprayer");
    add_recent(missing);
    ModalAnswerer answers;
    answers.then(press("Previous"));
    load(missing, answers);
    EXPECT_EQ(std::vector<std::string>{"complete " + other}, m_ends);
    EXPECT_TRUE(loaded(other));
}

TEST_F(LoadTest, LockedFileQuestionNamesTheHolder) {
    const std::string path = new_file("locked.hvprayer");
    add_recent(path);
    // The other instance lives in this test's process, so the process number expected in the
    // message is the test's own.
    wizardtest::OtherInstance other(path);
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    ModalAnswerer answers;
    answers.then(wizardtest::read_buttons(buttons, wizardtest::read_and(texts, press("Quit"))));
    load(path, answers);
    ASSERT_EQ(1u, texts.size());
    // One sentence names the holder, the question follows it; the holder is
    // this user's other copy, not "another user".
    const std::string first = path + " is open in another copy of the program (process " +
                              std::to_string(QCoreApplication::applicationPid()) + " of ";
    const std::string last = ").  Do you want to:";
    EXPECT_EQ(0u, texts[0].find(first)) << texts[0];
    // Guards the subtraction in the next check: both sizes are unsigned, and a shorter text would
    // wrap round to a huge offset.
    ASSERT_GT(texts[0].size(), last.size());
    EXPECT_EQ(texts[0].substr(texts[0].size() - last.size()), last) << texts[0];
    EXPECT_EQ(std::string::npos, texts[0].find('\n')) << texts[0];
    EXPECT_EQ((std::vector<std::string>{"Quit", "Open Anyway", "Try Again"}), buttons);
    EXPECT_EQ(std::vector<std::string>{"failed"}, m_ends);
}

// Another copy at work keeps its lock: Open Anyway opens the file read-only
// and says so, in words.
TEST_F(LoadTest, OpenAnywayOnALiveHoldersFileOpensItReadOnlyAndSaysSo) {
    const std::string path = new_file("locked.hvprayer");
    add_recent(path);
    wizardtest::OtherInstance other(path);
    std::vector<std::string> texts;
    ModalAnswerer answers;
    // Only the second box is read, so the one text collected is the notice that follows "Open
    // Anyway", not the question itself.
    answers.then(press("Open Anyway")).then(wizardtest::read_and(texts, press("Ok")));
    load(path, answers);
    EXPECT_EQ((std::vector<QString>{"Load File", "Load File"}), answers.titles());
    // The notice comes in the wizard's own box and not as a recorded error dialog.
    EXPECT_TRUE(hvguitest::RecordedDialogs::shown().empty());
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find(path + " is open in another copy of the program")) << texts[0];
    EXPECT_NE(std::string::npos, texts[0].find("opened read-only")) << texts[0];
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
    // A read-only database refuses the save by throwing, and the message of that exception is what
    // is compared.
    EXPECT_EQ(hvtest::thrown_message([&] { m_window->db()->save(true, false, false); }),
              "This database was opened read-only.");
    // A fresh lock object tries for the same file and must be told that it is taken, which shows
    // that opening anyway did not remove the holder's lock.
    HVLockFile mine;
    EXPECT_EQ(HVErrC_FileOpen, mine.lock(path, false)) << "the other copy keeps its lock";
}

// A lock that names no holder (its program was killed while it made it)
// is nobody's: Open Anyway takes it and opens the file for writing.
TEST_F(LoadTest, OpenAnywayTakesALockThatNamesNoHolder) {
    const std::string path = new_file("unnamed.hvprayer");
    add_recent(path);
    // Beside the file: its folder is the test's own.
    const std::string lock = path + ".dblock";
    ASSERT_TRUE(hvtest::write_file(lock, ""));
    ModalAnswerer answers;
    // One answer is enough here: with no live holder the file opens for writing, so the read-only
    // notice of the test above must not follow.
    answers.then(press("Open Anyway"));
    load(path, answers);
    EXPECT_EQ(std::vector<QString>{"Load File"}, answers.titles());
    EXPECT_TRUE(hvguitest::RecordedDialogs::shown().empty());
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
    // The successful save is what tells this case from the read-only one.
    EXPECT_EQ(HVErrC_ok, m_window->db()->save(true, false, false));
}

TEST_F(LoadTest, TryAgainContinuesOnceTheOtherInstanceHasLetGo) {
    const std::string path = new_file("locked.hvprayer");
    add_recent(path);
    // Held by a pointer so that an answer can release the lock in the middle of the run.
    std::unique_ptr<wizardtest::OtherInstance> other(new wizardtest::OtherInstance(path));
    ModalAnswerer answers;
    answers.then(press("Try Again")).then([&](QWidget* modal) {
        // The first "Try Again" finds the lock still held, and the question returns. The lock is
        // let go before the second press, so that the retry finds the file free; this makes two
        // boxes in all.
        other.reset();
        press("Try Again")(modal);
    });
    load(path, answers);
    EXPECT_EQ(2, static_cast<int>(answers.titles().size()));
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
}

TEST_F(LoadTest, CreateIfMissingTakesTheFirstTemplateWithoutAsking) {
    // Only this template has four records and the others have one each, so the record count at the
    // end tells which one was used.
    make_template("Alpha", "First", 4);
    make_template("Beta", "Second", 1);
    make_template("Gamma", "Third", 1);
    const std::string missing = file("made.hvprayer");
    add_recent(missing);
    ModalAnswerer none;
    // The last argument asks for a missing file to be created, which skips both the missing file
    // question and the template chooser. The empty string means that there is no file to fall back
    // on.
    load(missing, none, std::string(), true);
    EXPECT_TRUE(none.titles().empty());
    EXPECT_EQ(std::vector<std::string>{"complete " + missing}, m_ends);
    EXPECT_TRUE(loaded(missing));
    EXPECT_EQ(4, record_count());
}

TEST_F(LoadTest, TemplateChooserLabelsAreNameAndComment) {
    make_template("Alpha", "First", 4);
    make_template("Beta", "Second", 1);
    const std::string missing = file("made.hvprayer");
    add_recent(missing);
    std::vector<std::string> labels;
    ModalAnswerer answers;
    answers.then(press("Create New")).then([&labels](QWidget* modal) {
        auto* box = dynamic_cast<HVSelectBoxQt*>(modal);
        // A failing ASSERT leaves only this lambda, so the checks after load() still run.
        ASSERT_NE(nullptr, box);
        QTreeWidget* list = box->select_list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            labels.push_back(list->topLevelItem(i)->text(0).toStdString());
        // The choice is made by emitting the chooser's signal with the full label. "Beta - Second"
        // leads to the template with one record, where Alpha would have given four.
        emit box->selected("Beta - Second");
        box->close();
    });
    load(missing, answers);
    EXPECT_EQ((std::vector<std::string>{"Alpha - First", "Beta - Second"}), labels);
    EXPECT_EQ(std::vector<std::string>{"complete " + missing}, m_ends);
    EXPECT_EQ(1, record_count());
}

TEST_F(LoadTest, ATemplateThatCannotBeReadIsShownAndFails) {
    make_template("Alpha", "First", 4);
    const std::string broken = HVApplication::instance()->executable_dir() + "/Broken." + dbwintest::kAppType;
    ASSERT_TRUE(hvtest::write_file(broken, "no database\n"));
    // Written by hand and not through make_template(), so it has to be noted here for the
    // destructor.
    m_templates.push_back(broken);
    const std::string missing = file("made.hvprayer");
    add_recent(missing);
    ModalAnswerer answers;
    answers.then(press("Create New"));
    load(missing, answers);
    // Two templates are present, yet the chooser never opens: reading the broken one already ends
    // the run, with its error in a recorded dialog and no new file left at the missing path.
    EXPECT_EQ((std::vector<QString>{"Load File"}), answers.titles());
    EXPECT_FALSE(hvguitest::RecordedDialogs::shown().empty());
    EXPECT_EQ(std::vector<std::string>{"failed"}, m_ends);
    EXPECT_FALSE(file_exists(missing));
}

TEST_F(LoadTest, ASingleTemplateIsTakenWithoutAChooser) {
    make_template("Alpha", "First", 4);
    const std::string missing = file("made.hvprayer");
    add_recent(missing);
    ModalAnswerer answers;
    answers.then(press("Create New"));
    load(missing, answers);
    // The only box is the missing file question; with a single template there is nothing to
    // choose.
    EXPECT_EQ((std::vector<QString>{"Load File"}), answers.titles());
    EXPECT_EQ(4, record_count());
}

TEST_F(LoadTest, AutoSavedPrefersTheLastKnownGoodCopyAndKeepsTheDamagedFile) {
    const std::string path = file("damaged.hvprayer");
    add_recent(path);
    hvtest::write_file(path, "damaged\n");
    // The usual name for a file put aside is taken beforehand. The damaged file must then go to
    // ".bak1", and the older ".bak" must keep its text.
    hvtest::write_file(path + ".bak", "kept before\n");
    const std::string scratch = companion_file_path(path);
    make_directory(directory_part(scratch), true);
    // The two copies differ in size, three records against one, so the count after loading shows
    // that ".lkg" was taken before ".bk0".
    copy_file(new_file("good.hvprayer", 3), scratch + ".lkg", true, true);
    copy_file(new_file("older.hvprayer", 1), scratch + ".bk0", true, true);
    ModalAnswerer answers;
    answers.then(press("Auto-Saved"));
    load(path, answers);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_EQ(3, record_count());
    EXPECT_EQ("kept before\n", hvtest::read_file(path + ".bak"));
    EXPECT_EQ("damaged\n", hvtest::read_file(path + ".bak1"));
}

TEST_F(LoadTest, AutoSavedWithoutACopySaysSoAndFails) {
    const std::string path = file("nocopy.hvprayer");
    add_recent(path);
    hvtest::write_file(path, "damaged\n");
    ModalAnswerer answers;
    answers.then(press("Auto-Saved"));
    load(path, answers);
    EXPECT_EQ(std::vector<std::string>{"failed"}, m_ends);
    ASSERT_EQ(1u, hvguitest::RecordedDialogs::shown().size());
    EXPECT_EQ("No auto-saved copy of " + path + " was found.", hvguitest::RecordedDialogs::shown()[0].message(1));
    // With nothing to restore from, the damaged file stays where it was and is not moved aside.
    EXPECT_EQ("damaged\n", hvtest::read_file(path));
}

TEST_F(LoadTest, PartialSaveDeleteSetsTheSessionAside) {
    const std::string path = new_file("partial.hvprayer");
    add_recent(path);
    const std::string session = m_window->db()->session()->session_file_path(path);
    make_directory(directory_part(session), true);
    hvtest::write_file(session, "not a session\n");
    std::vector<std::string> texts;
    ModalAnswerer answers;
    // Both answers append to the same vector, so the question comes first in it and the notice
    // second.
    answers.then(wizardtest::read_and(texts, press("Delete"))).then(wizardtest::read_and(texts, press("Ok")));
    load(path, answers);
    EXPECT_EQ((std::vector<QString>{"Partial Save", "Partial Save"}), answers.titles());
    EXPECT_EQ((std::vector<std::string>{"A partially saved version of partial.hvprayer has been located, but is "
                                        "corrupt.\nThe application may not have been shut down cleanly last time is "
                                        "was run.  You can delete the file, or just quit.",
                                        session + " may hold changes that partial.hvprayer lacks, so it was kept as " +
                                            session + ".bad."}),
              texts);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
    // "Delete" does not destroy the session: its text is still there under the name given in the
    // notice.
    EXPECT_EQ("not a session\n", hvtest::read_file(session + ".bad"));
}

// A damaged file put aside takes its session with it, and the user is told
// where the session went: it may hold the only copy of the latest edits.
TEST_F(LoadTest, ASessionKeptAsideIsNamedToTheUser) {
    // Restoring a copy takes two answers, the choice and the notice. Deleting takes three, because
    // a confirmation stands in between. Each case has its own file name, so nothing set aside by
    // the first is met by the second.
    const struct {
        const char* name;
        std::vector<const char*> answers;
    } cases[] = {{"autosavedsession.hvprayer", {"Auto-Saved", "Ok"}},
                 {"deletedsession.hvprayer", {"Delete", "Ok", "Ok"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ends.clear();
        const std::string path = damaged_file_with_a_good_copy(c.name);
        const std::string session = m_window->db()->session()->session_file_path(path);
        make_directory(directory_part(session), true);
        hvtest::write_file(session, "not a session\n");
        std::vector<std::string> texts;
        ModalAnswerer answers;
        for (const char* answer : c.answers) answers.then(wizardtest::read_and(texts, press(answer)));
        load(path, answers);
        EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
        EXPECT_EQ("not a session\n", hvtest::read_file(session + ".bad"));
        const std::string told = session + " may hold changes that " + c.name + " lacks, so it was kept as " +
                                 session + ".bad.";
        // The notice is searched for and not read at a fixed index, since its place depends on how
        // many boxes came before it.
        EXPECT_NE(std::find(texts.begin(), texts.end(), told), texts.end()) << ::testing::PrintToString(texts);
        EXPECT_EQ("Partial Save", answers.titles().back().toStdString());
    }
}

TEST_F(LoadTest, TempFilesDeleteKeepsEveryCommittedEdit) {
    const std::string path = new_file("killed.hvprayer");
    add_recent(path);
    {
        // Another run of the program commits an edit and is killed during its
        // full save: the session holds the edit, ".new" is left.
        dbwintest::TestDatabase killed;
        // Opened without the window, so the wizard later meets the file and its session as
        // something left by another run.
        ASSERT_FALSE(is_error(killed.open(path, false, std::string(), true, false, false)));
        dbwintest::commit_new_record(killed);
        // Checks the starting point: without a session on disk, the record count at the end would
        // prove nothing about replaying it.
        ASSERT_TRUE(killed.session()->has_session_file(path));
    }
    hvtest::write_file(path + ".new", "half written\n");
    std::vector<std::string> texts;
    ModalAnswerer answers;
    answers.then(wizardtest::read_and(texts, press("Delete"))).then(wizardtest::read_and(texts, press("Ok")));
    load(path, answers);
    EXPECT_EQ((std::vector<QString>{"Temp Files", "Temp Files"}), answers.titles());
    // The half-written ".new" may hold what nothing else does: it is kept.
    EXPECT_EQ((std::vector<std::string>{"Some temporary files from killed.hvprayer have been located.\nThe application "
                                        "may not have been shut down cleanly last time is was run.  You can delete "
                                        "these files, or just quit.",
                                        path + ".new may hold changes that killed.hvprayer lacks, so it was kept as " +
                                            path + ".new.bad."}),
              texts);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    // The count includes the record that only the session held, so deleting the temporary files
    // must not have touched the session.
    EXPECT_EQ(3, record_count());
    EXPECT_FALSE(file_exists(path + ".new"));
    EXPECT_EQ(hvtest::read_file(path + ".new.bad"), "half written\n");
}

TEST_F(LoadTest, CorruptFileTextAndDeleteConfirmation) {
    const std::string path = file("corrupt.hvprayer");
    add_recent(path);
    hvtest::write_file(path, "no database\n");
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    ModalAnswerer answers;
    // The first box is read for both its buttons and its text, the second for its text only, which
    // leaves the question and the confirmation in texts.
    answers.then(wizardtest::read_buttons(buttons, wizardtest::read_and(texts, press("Delete"))))
        .then(wizardtest::read_and(texts, press("Ok")));
    load(path, answers);
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(
        "There was a problem opening corrupt.hvprayer.  Press OK to view the error details.\nIf the file is "
        "corrupt, then you can delete it, and restore from a backup or open the Auto-Saved file.",
        texts[0]);
    EXPECT_EQ((std::vector<std::string>{"Ok", "Delete", "Auto-Saved"}), buttons);
    EXPECT_EQ("Are you sure you want to delete " + path, texts[1]);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    // After the confirmation the damaged text is found under ".bak", and a new database has taken
    // its place at the original path.
    EXPECT_EQ("no database\n", hvtest::read_file(path + ".bak"));
    EXPECT_TRUE(loaded(path));
}

TEST_F(LoadTest, OverwriteNoLeavesTheFileUntouched) {
    const std::string path = new_file("keep.hvprayer");
    // The text is compared as a whole afterwards, so even a rewrite that left a valid database
    // behind would be noticed.
    const std::string before = hvtest::read_file(path);
    std::vector<std::string> texts;
    ModalAnswerer answers;
    answers.then(wizardtest::read_and(texts, press("No")));
    create(path, answers);
    EXPECT_EQ((std::vector<QString>{"Overrwrite File"}), answers.titles());
    EXPECT_EQ(std::vector<std::string>{"The file " + path +
                                       " already exists.\nDo you want to overwrite it?\nNOTE: All "
                                       "data in " +
                                       path + " will be lost."},
              texts);
    EXPECT_EQ(std::vector<std::string>{"cancelled"}, m_ends);
    EXPECT_EQ(before, hvtest::read_file(path));
}

// A file moved or deleted outside the program leaves its session behind; a
// new file of that name must not replay it, and the user learns where it went.
TEST_F(LoadTest, ANewFileWhereAnOldSessionIsLeftKeepsItAsideAndSaysWhere) {
    const std::string path = file("gone.hvprayer");
    const std::string session = m_window->db()->session()->session_file_path(path);
    make_directory(directory_part(session), true);
    // Only the session is written. The database file itself is missing, so create() has nothing to
    // overwrite and the sole box is the notice about the session.
    hvtest::write_file(session, "edits of the old file\n");
    std::vector<std::string> texts;
    ModalAnswerer answers;
    answers.then(wizardtest::read_and(texts, press("Ok")));
    create(path, answers);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_EQ("edits of the old file\n", hvtest::read_file(session + ".bad"));
    EXPECT_EQ((std::vector<QString>{"Partial Save"}), answers.titles());
    EXPECT_EQ(std::vector<std::string>{session + " may hold changes that gone.hvprayer lacks, so it was kept as " +
                                       session + ".bad."},
              texts);
}

TEST_F(LoadTest, CreateMakesANewFile) {
    const std::string path = file("new.hvprayer");
    ModalAnswerer none;
    // Neither a file nor a session exists under this name, so no question is expected.
    create(path, none);
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
    EXPECT_TRUE(loaded(path));
    EXPECT_TRUE(file_exists(path));
}

TEST_F(LoadTest, PanelCoversTheWindowWithItsForm) {
    m_window->resize(700, 500);
    const std::string path = new_file("panel.hvprayer");
    add_recent(path);
    // Called directly, and with empty slots, so that the panel can be examined before the run goes
    // on; load() would carry it through to its end.
    ASSERT_EQ(HVErrC_ok, HVDBLoadQt::start_load(m_window->db(), path, std::string(), false, true, m_window.get(),
                                                HVSlotQt(), HVSlotQt(), HVSlotQt(), HVSlotQt()));
    HVDBLoadQt* wizard = current_wizard();
    ASSERT_NE(nullptr, wizard);
    EXPECT_TRUE(wizard->isVisible());
    // A child's geometry is given in its parent's coordinates, so the origin together with the
    // window's size means full cover.
    EXPECT_EQ(QRect(QPoint(0, 0), m_window->size()), wizard->geometry());
    EXPECT_EQ("Loading...", wizard->findChild<QLineEdit*>("loadLabel")->text().toStdString());
    EXPECT_TRUE(wizard->findChild<QLineEdit*>("loadLabel")->isReadOnly());
    // A screen reader reads the sign as what it says, not as a field without a name.
    EXPECT_EQ(hvguitest::control_faults(wizard), std::vector<std::string>{});
    EXPECT_EQ("Form", wizard->windowTitle().toStdString());
    std::ostringstream out;
    wizard->dump(out, 0);
    EXPECT_EQ(0u, out.str().find("HVDBLoadQt\n")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("Base Class"));
    // The signals are connected only now, after the panel has been examined, and the run is then
    // driven until it has ended and the wizard is gone.
    connect_run(wizard);
    wizardtest::run_until([this] { return !m_ends.empty() && !current_wizard(); });
    EXPECT_EQ(std::vector<std::string>{"complete " + path}, m_ends);
}

}  // namespace

namespace {

// A damaged file is never lost: when it cannot be moved aside, nothing is
// copied or created over it.
TEST_F(LoadTest, ADamagedFileThatCannotBeKeptAsideStaysInPlace) {
    // Both ways of dealing with a damaged file begin by moving it aside. When that rename is
    // refused, neither the good copy nor a new database may be put in its place, even though the
    // user agreed.
    const struct {
        const char* name;
        std::vector<const char*> answers;
    } cases[] = {{"autosaved.hvprayer", {"Auto-Saved"}}, {"deleted.hvprayer", {"Delete", "Ok"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ends.clear();
        const std::string path = damaged_file_with_a_good_copy(c.name);
        ModalAnswerer answers;
        for (const char* answer : c.answers) answers.then(press(answer));
        // Created after the files are prepared, so the renames counted are those of the load, and
        // created anew on each pass, so the count starts again.
        HVTestIosSeam seam;
        // The lock is made (its one rename); every later rename is refused.
        seam.fail_kind_from(HVIosSeam::Rename, EACCES, 2);
        load(path, answers);
        // The questions about the damaged file were asked and answered.
        EXPECT_EQ(c.answers.size(), answers.titles().size());
        EXPECT_EQ(std::vector<std::string>{"failed"}, m_ends);
        EXPECT_EQ("damaged\n", hvtest::read_file(path));
        // The missing ".bak" and the unchanged text together show that the file was neither moved
        // nor half replaced.
        EXPECT_FALSE(file_exists(path + ".bak"));
        EXPECT_FALSE(m_window->db()->is_loaded());
    }
}

}  // namespace
