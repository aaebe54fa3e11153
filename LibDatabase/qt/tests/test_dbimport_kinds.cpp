// The import wizard: the chooser, the kind question, and the Open, Replace
// and Merge kinds with their one terminal signal.
#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbimportqt.h"
#include "LibDatabase/qt/hvdbloadqt.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QPointer>

namespace {

using dbcmdtest::ModalAnswerer;
using dbcmdtest::choose_file;
using dbcmdtest::press;
using dbwintest::TestDBWindow;
using hvguitest::deliver_answers;

// Receives the wizard's terminal signals.
class Ends : public QObject {
    Q_OBJECT

public:
    // Signals in the order they arrive, with the file name after "complete". Comparing the whole
    // vector with a one-element list checks both which signal ended the run and that no second one
    // followed.
    std::vector<std::string> log;

public slots:
    void complete(string fileName) { log.push_back("complete " + fileName); }
    void failed() { log.push_back("failed"); }
    void cancelled() { log.push_back("cancelled"); }
};

// Button numbers that run() hands to press() for the kind question. Tests that do not reach that
// question pass 0 instead.
enum Kind { kMerge = 1, kReplace = 2, kOpen = 3, kCancel = 4 };

// Runs the wizard from its start to its terminal signal and lets a test look at the window
// afterwards. run() queues the answers to the modal boxes, starts the wizard with its three
// signals tied to the ends member, and returns once the queued answers are delivered.
class Import : public dbwintest::DBWindowTest {
protected:
    Import() : DBWindowTest("dbimport") {}

    // Starts the wizard on the window, answering the chooser with the file
    // and, when asked, the kind question with its button.
    void run(TestDBWindow& window, const std::string& file, bool ask, int kind, const std::string& target,
             std::string* question = nullptr) {
        // Answers are used up in the order they are queued, so the chooser's answer has to come
        // before the one for the kind question.
        ModalAnswerer answers;
        if (file.empty()) {
            // An empty file name stands for a user who closes the chooser without picking
            // anything.
            answers.then(hvguitest::close_it());
        } else {
            answers.then(choose_file(file));
        }
        if (ask) answers.then(press(kind, question));
        answers.run([&] {
            // The slot strings have the form Qt's SLOT() macro produces, in which the leading 1
            // marks a slot. A failing ASSERT_EQ leaves only the lambda, not run() or the test that
            // called it.
            ASSERT_EQ(HVDBImportQt::start(window.db(), "Prayers to import", "*.hvprayer", target, ask, !ask, &window,
                                          HVSlotQt(&ends, "1complete( string )"), HVSlotQt(&ends, "1failed( )"),
                                          HVSlotQt(&ends, "1cancelled( )")),
                      HVErrC_ok);
            deliver_answers();
        });
        deliver_answers();
    }
    // Counts object slots rather than records, so the tests compare the result with an earlier
    // value and not with the number given to make_database_file().
    int records(const TestDBWindow& window) const { return window.db()->object_slot_count(); }
    // A widget with WA_DeleteOnClose is deleted through a deferred-delete event. Sending those
    // events here makes the deletion happen now, so a page still found among the window's children
    // is one that was not closed.
    bool page_gone(TestDBWindow& window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<HVDBImportQt*>() == nullptr;
    }

    // The wizard's slots point at this object. As a fixture member it outlives the windows, which
    // are locals of the test bodies.
    Ends ends;
};

TEST_F(Import, AFirstRunOpenCopiesToTheWizardsFileName) {
    TestDBWindow window;
    const std::string source = dbwintest::make_database_file(m_folder, "shared.hvprayer", 4);
    const std::string target = m_folder + "/first/mine.hvprayer";
    // No database is loaded, so the chosen file is copied to the target and "complete" names the
    // target. The test does not make the folder "first" itself, so the run has to.
    run(window, source, false, 0, target);
    EXPECT_EQ(ends.log, std::vector<std::string>{"complete " + target});
    EXPECT_TRUE(file_exists(target));
    EXPECT_TRUE(file_exists(source));
    EXPECT_TRUE(page_gone(window));
}

TEST_F(Import, ChoosingWithALoadedDatabaseReplacesIt) {
    auto window = open_window(dbcmdtest::test_file_name());
    const int before = records(*window);
    const std::string source = dbwintest::make_database_file(m_folder, "other.hvprayer", 7);
    // The flags are those of the first-run case, but a loaded database turns the choice into a
    // replacement. "complete" therefore names the source and not the target passed in.
    run(*window, source, false, 0, window->file_name());
    EXPECT_EQ(ends.log, std::vector<std::string>{"complete " + source});
    EXPECT_TRUE(window->db()->is_loaded());
    EXPECT_NE(records(*window), before);
    EXPECT_EQ(window->db()->linked()->copies().size(), 0);
}

TEST_F(Import, TheKindQuestionAndItsCancel) {
    auto window = open_window(dbcmdtest::test_file_name());
    const std::string source = dbwintest::make_database_file(m_folder, "other.hvprayer", 2);
    std::string question;
    run(*window, source, true, kCancel, std::string(), &question);
    // The captured question is the box's title and its text, joined by a bar.
    EXPECT_EQ(question,
              "Import Type|Choose one of the following:\n- Open - Load the import file into the app directory and "
              "open it in a new window.\n- Replace - Replace your current data with the import file.\n- Merge - "
              "Merge the import file into this database.");
    EXPECT_EQ(ends.log, std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(page_gone(*window));
}

TEST_F(Import, ACancelledChooserEndsWithCancelled) {
    auto window = open_window(dbcmdtest::test_file_name());
    run(*window, std::string(), true, 0, std::string());
    EXPECT_EQ(ends.log, std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(page_gone(*window));
}

TEST_F(Import, MergeAddsTheImportedRecords) {
    auto window = open_window(dbcmdtest::test_file_name());
    const int before = records(*window);
    const std::string source = dbwintest::make_database_file(m_folder, "other.hvprayer", 2);
    run(*window, source, true, kMerge, std::string());
    EXPECT_EQ(ends.log, std::vector<std::string>{"complete " + source});
    // The merge only has to add something: the slot count grows, while the window keeps the name
    // of the file it had open.
    EXPECT_GT(records(*window), before);
    EXPECT_EQ(window->file_name(), m_folder + "/" + dbcmdtest::test_file_name());
}

TEST_F(Import, ReplacingWithAFileThatIsNoDatabaseKeepsThePreviousOne) {
    auto window = open_window(dbcmdtest::test_file_name());
    const int before = records(*window);
    const std::string junk = m_folder + "/junk.hvprayer";
    ASSERT_TRUE(hvtest::write_file(junk, "this is not a database\n"));
    dbcmdtest::ShownErrors shown;
    // The replacement fails after the user has answered both boxes. Exactly one error is shown,
    // and the earlier database must be back under its own file name with the same slot count.
    run(*window, junk, true, kReplace, std::string());
    EXPECT_EQ(ends.log, std::vector<std::string>{"failed"});
    ASSERT_EQ(shown.texts().size(), 1u);
    EXPECT_EQ(shown.texts().front(), "Could not replace the data with " + junk);
    EXPECT_TRUE(window->db()->is_loaded());
    EXPECT_EQ(window->file_name(), m_folder + "/" + dbcmdtest::test_file_name());
    EXPECT_EQ(records(*window), before);
    EXPECT_TRUE(page_gone(*window));
}

TEST_F(Import, OpenNeverOverwritesTheTarget) {
    TestDBWindow window;
    const std::string source = dbwintest::make_database_file(m_folder, "shared.hvprayer", 4);
    const std::string target = dbwintest::make_database_file(m_folder, "mine.hvprayer", 1);
    std::string before;
    // The target's text is taken before and after the run under the same limit of 1 << 20, that is
    // 1048576, so the comparison covers the whole content and not just the file's existence.
    ASSERT_EQ(read_file_text(target, before, 1 << 20), HVErrC_ok);
    // The arguments are like those of the first-run open; the one difference is that the target
    // already exists, which must end in "failed".
    run(window, source, false, 0, target);
    EXPECT_EQ(ends.log, std::vector<std::string>{"failed"});
    std::string after;
    ASSERT_EQ(read_file_text(target, after, 1 << 20), HVErrC_ok);
    EXPECT_EQ(after, before);
}

TEST_F(Import, FileImportOpensACopyInTheDataFolderThroughTheLoadFlow) {
    auto window = open_window(dbcmdtest::test_file_name());
    const std::string source = dbwintest::make_database_file(m_folder, "elsewhere.hvprayer", 2);
    ModalAnswerer answers;
    // The first answer goes to the file chooser, the second to the kind question.
    answers.then(choose_file(source)).then(press(kOpen));
    answers.run([&] {
        // The import starts through the window instead of through run(), so the ends member is not
        // connected. The outcome is read from the copied file and the load wizard instead.
        ASSERT_EQ(window->start_import("Prayers to import", "*.hvprayer", window->file_name(), true, false),
                  HVErrC_ok);
        deliver_answers();
    });
    deliver_answers();
    // The copy keeps the bare name of its source: "elsewhere.hvprayer" from the test folder
    // becomes "elsewhere.hvprayer" in the data folder.
    const std::string copy = HVApplication::app_data_dir() + "/elsewhere.hvprayer";
    EXPECT_TRUE(file_exists(copy)) << copy;
    // The load wizard still being a child of the window shows that the copy was handed on to the
    // load flow.
    EXPECT_NE(window->findChild<HVDBLoadQt*>(), nullptr);
}

// A shared place that is always ready and records every text pushed to it.
class RecordingPlace : public HVCloudPlace {
public:
    // One list is shared by all instances, because the installed factory creates the places and
    // the test holds no pointer to them.
    static std::vector<std::string>& pushed() {
        static std::vector<std::string> texts;
        return texts;
    }
    std::ostream& dump(std::ostream& out, int) const override { return out << "RecordingPlace\n"; }
    int set_file(char, const std::string&) override { return HVErrC_ok; }
    void set_name(const std::string&) override {}
    std::string status_text() const override { return std::string(); }
    std::string location_text() const override { return std::string(); }
    int cloud_state() const override { return 4; }
    bool changed_elsewhere() const override { return false; }
    // Together with the answers around it, this describes a place that is reachable, idle and
    // signed in, so its reported state gives no reason to hold a push back. An empty list then
    // means that no push was tried.
    bool is_available() const override { return true; }
    bool is_receiving() const override { return false; }
    bool is_sending() const override { return false; }
    bool needs_sign_in() const override { return false; }
    std::string take_remote_text() override { return std::string(); }
    int push(const std::string& text) override {
        pushed().push_back(text);
        return HVErrC_ok;
    }
};

// Builds a database that carries a link to an external copy, writes it to a file and replaces the
// open data with it. The links in the imported file belong to whoever made it, so the replacement
// must drop them and must not push to them.
TEST_F(Import, AReplacementWritesNothingToThePlacesTheFileNames) {
    // The factory goes in before the source database exists, so that places made from here on are
    // recording ones. It is global, so it is taken out again right after the run, before the
    // checks.
    HVCloudPlace::install([] { return std::unique_ptr<HVCloudPlace>(new RecordingPlace()); }, nullptr);
    std::unique_ptr<HVDatabase> source = hvtest::loaded_database();
    ASSERT_TRUE(source);
    hvtest::add_node(*source, nullptr);
    ASSERT_FALSE(is_error(source->linked()->link_external('l', "theirs.hvprayer", 0, nullptr)));
    std::ostringstream text;
    ASSERT_FALSE(is_error(source->file_format()->write_file(text, 0, false, std::string())));
    const std::string linked = m_folder + "/linked.hvprayer";
    ASSERT_TRUE(hvtest::write_file(linked, text.str()));
    auto window = open_window(dbcmdtest::test_file_name());
    // Whatever linking the source or opening the window may have pushed is dropped, so that the
    // list holds only what the replacement itself sends.
    RecordingPlace::pushed().clear();
    run(*window, linked, true, kReplace, std::string());
    HVCloudPlace::install(nullptr, nullptr);
    EXPECT_EQ(ends.log, std::vector<std::string>{"complete " + linked});
    EXPECT_TRUE(RecordingPlace::pushed().empty());
    EXPECT_EQ(window->db()->linked()->copies().size(), 0);
}

TEST_F(Import, ThePageIsBuiltAsItsFormSays) {
    TestDBWindow window;
    // The page is constructed directly, without start(), so that its form can be looked at without
    // a run or a modal box.
    HVDBImportQt page(window.db(), &window);
    EXPECT_EQ(page.objectName(), "HVDBImportQt");
    EXPECT_EQ(page.windowTitle(), "Form");
    EXPECT_TRUE(page.testAttribute(Qt::WA_DeleteOnClose));
    std::ostringstream out;
    page.dump(out, 0);
    EXPECT_NE(out.str().find("HVDBImportQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

}  // namespace

#include "test_dbimport_kinds.moc"
