// Taking over the database that another computer writes to a real shared
// folder: the question, the chooser, the file list, the waits and the install.
#include "LibGui/qt/tests/tavrentestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

using hvguitest::ModalAnswerer;
using tavrentest::TavrenTest;

namespace {

// These tests drive the HVTavrenLoadQt wizard from the choice of a shared file, through the wait
// for the file list and the list itself, to the wait for one file and its install. The choice
// comes either through the real dialogs, answered by a ModalAnswerer, or straight from
// choose_share, which hands over a path without them. Outcomes are read in three places: the
// result codes in results, the page shown, and the error dialogs recorded in RecordedDialogs.
// Tests that count polls first set the poll interval far out and then call the poll methods
// themselves.
const char* const kSharedText = "{HVDatabase\n!Comment!shared\n}\n";

class TavrenShare : public TavrenTest {
protected:
    // The wizard on the share folder's list, as after the chooser.
    HVTavrenLoadQt* choose_share(int mode = 0) {
        HVTavrenLoadQt* shown = open_wizard(mode);
        // The path mainly tells the wizard which folder to use. The same one is passed when the
        // list offers other names, and even when the test has written nothing, where the wizard
        // still goes on to wait for the list.
        shown->confirm_transfer_file(share + "/HostB@Prayer.hvprayer");
        return shown;
    }
    // Reads column 0 of the rows from top to bottom, so comparing the result checks the order as
    // well as the names.
    std::vector<std::string> row_texts() {
        std::vector<std::string> texts;
        auto* list = child<HVTreeWidgetQt>("fileList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    std::vector<int> row_ids() {
        std::vector<int> ids;
        auto* list = child<HVTreeWidgetQt>("fileList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const HVId id = list->item_id(list->topLevelItem(i));
            // Each row must carry its own position as the first part of its id, with -1 in the
            // other two. EXPECT is used because ASSERT needs a function that returns void.
            EXPECT_EQ(id, HVId(i, -1, -1));
            ids.push_back(id.m_id);
        }
        return ids;
    }
    const std::vector<std::string>& recent() const { return HVApplication::instance()->recent_files(); }
    // Joins the messages of all recorded dialogs, one to a line, so that a test can search for a
    // sentence without knowing which dialog showed it.
    std::string shown_texts() const {
        std::string texts;
        for (const HVErrDetails& detail : hvguitest::RecordedDialogs::shown()) texts += detail.message(1) + "\n";
        return texts;
    }
};

// Types the path into the platform chooser and presses Enter.
ModalAnswerer::Answer choose_path(const std::string& path, QString* title) {
    // The path is captured by value because the answer runs later, inside the dialog's own event
    // loop. The title is written through the pointer, so the caller's string must outlive the run.
    return [path, title](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        *title = dialog->windowTitle();
        // This is the object name of the name field in Qt's own file dialog, so the answer depends
        // on the widget dialog and not on a native one.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        // Typing then replaces a name that the dialog may have filled in, instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromStdString(path));
        QTest::keyClick(field, Qt::Key_Return);
        // If Enter did not close the dialog, it is rejected here. Otherwise its modal loop would
        // go on and the test would hang instead of failing.
        if (dialog->isVisible()) dialog->reject();
    };
}

// Copies the question out before the click, because the click ends the dialog. If there is no
// message field, the string stays as it was and the caller's comparison fails.
ModalAnswerer::Answer press_ok(QString* text) {
    return [text](QWidget* modal) {
        auto* message = modal->findChild<QLabel*>("messageField");
        if (message != nullptr) *text = message->text();
        QTest::mouseClick(hvguitest::box_button(modal, 1), Qt::LeftButton);
    };
}

}  // namespace

TEST_F(TavrenShare, TheQuestionAndTheChooserLeadToTheWaitForTheList) {
    // Two names are needed here: with a single one the wizard goes past the list, and the wait for
    // fileListPage below would not see it stay.
    other_host_writes({"Prayer.hvprayer", "Work.hvprayer"}, kSharedText);
    open_wizard(0);
    click("initCloudButton");
    click("cloudNextButton1");
    QString question;
    QString chooser;
    ModalAnswerer answerer;
    // Answers are used in the order they were added, so the question must come before the chooser.
    answerer.then(press_ok(&question)).then(choose_path(copy_of_other("Prayer.hvprayer"), &chooser));
    // The run returns how many dialogs were answered. Waiting for the page inside it keeps the
    // answerer at work while the dialogs are open.
    EXPECT_EQ(answerer.run([&] {
        click("cloudShareButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return page() == "fileListPage"; }, hvtest::kEventWaitMs))
            << "the file list never came";
    }),
              2);
    EXPECT_EQ(answerer.titles(), (std::vector<QString>{"Cloud Share", "Transfer File"}));
    EXPECT_EQ(question, "Please select the file in your cloud share directory that your other device has written.");
    EXPECT_EQ(page(), "fileListPage");
    // Only the folder of the typed path is kept, with a slash at its end; the file name is
    // dropped.
    EXPECT_EQ(HVParam::instance()->system_value("CloudShareDir", ""), share + "/");
}

TEST_F(TavrenShare, ClosingTheQuestionLeavesTheWizardAsItWas) {
    open_wizard(0);
    click("initCloudButton");
    click("cloudNextButton1");
    ModalAnswerer answerer;
    answerer.then(hvguitest::close_it());
    // One answered dialog proves that closing the question does not bring up the chooser.
    EXPECT_EQ(answerer.run([&] {
        click("cloudShareButton");
        hvguitest::deliver_answers();
    }),
              1);
    EXPECT_EQ(page(), "cloudPage2");
}

TEST_F(TavrenShare, ModeThreeAsksAtOnce) {
    ModalAnswerer answerer;
    QString question;
    answerer.then(press_ok(&question)).then(hvguitest::close_it());
    answerer.run([&] {
        open_wizard(3);
        // The dialogs need not be up when open_wizard returns, so the wait goes by the number of
        // titles seen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.titles().size() == 2; }, hvtest::kEventWaitMs))
            << "not both questions came";
    });
    EXPECT_EQ(answerer.titles(), (std::vector<QString>{"Cloud Share", "Transfer File"}));
    EXPECT_EQ(question, "Please select the file in your cloud share directory that your other device has written.");
    // Closing the chooser reports no result at all, whereas the Back button in this mode reports
    // HVErrC_okCancel, as BackInModeThreeCancels shows.
    EXPECT_TRUE(results.empty());
}

TEST_F(TavrenShare, AnEmptyChoiceDoesNothing) {
    open_wizard(0);
    click("initCloudButton");
    click("cloudNextButton1");
    // An empty path is what a chooser closed without a choice would amount to; it must neither
    // move the wizard on nor start a wait.
    wizard()->confirm_transfer_file("");
    EXPECT_EQ(page(), "cloudPage2");
}

TEST_F(TavrenShare, ThreeNamesListInIndexOrderWithTheirPositionsAsIds) {
    // The names are written out of order on purpose, so that sorted rows cannot come from the
    // order of writing.
    other_host_writes({"Work.hvprayer", "Home.hvprayer", "Prayer.hvprayer"}, kSharedText);
    choose_share();
    ASSERT_EQ(page(), "fileListPage");
    // The index keeps its records sorted by host, then name.
    EXPECT_EQ(row_texts(), (std::vector<std::string>{"Home.hvprayer", "Prayer.hvprayer", "Work.hvprayer"}));
    // The ids follow the sorted rows and not the writing: Work.hvprayer was written first but gets
    // id 2.
    EXPECT_EQ(row_ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(child<HVTreeWidgetQt>("fileList")->headerItem()->text(0), "Select the file to load...");
}

TEST_F(TavrenShare, AChosenRowIsWaitedForAndInstalled) {
    other_host_writes({"Work.hvprayer", "Prayer.hvprayer"}, kSharedText);
    choose_share();
    ASSERT_EQ(page(), "fileListPage");
    // Row 1 is Work.hvprayer, because Prayer.hvprayer sorts before it although it was written
    // second.
    choose_row(1);
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(wizard()->installed_path(), installed_file("Work.hvprayer"));
    EXPECT_EQ(hvtest::read_file(installed_file("Work.hvprayer")), kSharedText);
}

TEST_F(TavrenShare, OneNameSkipsTheListAndTheInstalledPathLeadsTheRecentList) {
    // An older entry has to be there first; without it the test could not tell putting the new
    // path in front from adding it at the end.
    ASSERT_EQ(HVApplication::instance()->add_recent_file("/data/Old.hvprayer", 0), HVErrC_ok);
    other_host_writes({"Prayer.hvprayer"}, kSharedText);
    choose_share();
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    const std::string installed = installed_file("Prayer.hvprayer");
    EXPECT_EQ(wizard()->installed_path(), installed);
    EXPECT_EQ(hvtest::read_file(installed), kSharedText);
    EXPECT_EQ(recent(), (std::vector<std::string>{installed, "/data/Old.hvprayer"}));
    // The scratch copy is gone.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(HVApplication::scratch_dir() + "/Prayer.hvprayer")));
}

TEST_F(TavrenShare, ContentsThatArriveAfterTwoPollsAreTakenThen) {
    // A million milliseconds is over sixteen minutes, so the timer does not fire during the test
    // and each refresh_wait below is exactly one poll.
    HVTavrenLoadQt::set_poll_interval_ms(1000000);
    // The index now lists the name while its contents are still absent, which is the state the
    // file wait is for.
    index_names({"Prayer.hvprayer"});
    choose_share();
    ASSERT_EQ(page(), "cloudPage3");
    wizard()->refresh_wait();
    // Five dots: three belong to the fixed text, one came when the wait began and one from the
    // single poll.
    EXPECT_EQ(child<QLabel>("cloudWaitLabel")->text(), "Waiting for the file to download.....");
    EXPECT_TRUE(results.empty());
    QFile copy(QString::fromStdString(copy_of_other("Prayer.hvprayer")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(kSharedText);
    copy.close();
    // This poll finds the contents and installs them before it returns, so the results can be
    // checked without waiting for events.
    wizard()->refresh_wait();
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(hvtest::read_file(installed_file("Prayer.hvprayer")), kSharedText);
}

TEST_F(TavrenShare, EmptyContentsWhileTheServiceIsBusyKeepPolling) {
    other_host_writes({"Prayer.hvprayer"}, kSharedText);
    // The first two takes find the service busy and bring empty contents. These must count as "not
    // yet" and not as an empty file to install.
    shareService->busyTakes = 2;
    choose_share();
    ASSERT_TRUE(wait_for_result());
    // Two busy takes and the one that brought the contents.
    EXPECT_EQ(shareService->takes, 3);
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(hvtest::read_file(installed_file("Prayer.hvprayer")), kSharedText);
}

TEST_F(TavrenShare, AFailedWriteShowsTheErrorAndStays) {
    other_host_writes({"Prayer.hvprayer"}, kSharedText);
    // A folder where the scratch copy would be written.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HVApplication::scratch_dir() + "/Prayer.hvprayer")));
    choose_share();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hvguitest::RecordedDialogs::shown().empty(); }, hvtest::kEventWaitMs));
    // Leaves time for events that might still come, so that a late result or change of page would
    // be caught by the checks below.
    QTest::qWait(30);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(page(), "cloudPage3");
    EXPECT_TRUE(child<QPushButton>("cloudBackButton3")->isVisible());
    EXPECT_TRUE(wizard()->installed_path().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(installed_file("Prayer.hvprayer"))));
    EXPECT_TRUE(recent().empty());
    // The wizard must not be stuck after the error: Back is offered on the wait page and leads to
    // the page before it.
    click("cloudBackButton3");
    EXPECT_EQ(page(), "cloudPage2");
}

TEST_F(TavrenShare, ANameOfNoDataFileIsRefusedWithAMessage) {
    // A wrong ending, no ending, and the right ending somewhere other than at the end of the name.
    for (const char* name : {"Prayer.txt", "Prayer", "Prayer.hvprayer.txt"}) {
        SCOPED_TRACE(name);
        // The record outlives each round, so a message left from the previous name would otherwise
        // hide a missing one.
        hvguitest::RecordedDialogs::shown().clear();
        // The wizard is closed before the service is replaced. Each round needs a new service, so
        // that its index holds one name and the wizard takes it without showing the list.
        close_wizard();
        shareService = std::make_unique<tavrentest::BusyShareService>();
        index_names({name});
        choose_share();
        QTest::qWait(30);
        // A refused single name leaves the wizard waiting for the list; it does not go on to the
        // file wait.
        EXPECT_EQ(page(), "waitListPage");
        EXPECT_TRUE(wizard()->file_name().empty());
        EXPECT_NE(shown_texts().find(std::string("The shared file \"") + name +
                                     "\" is not a .hvprayer data file name, so it was not taken."),
                  std::string::npos)
            << shown_texts();
        EXPECT_TRUE(results.empty());
    }
}

TEST_F(TavrenShare, ANameThatWouldLeaveTheFolderIsNeverTaken) {
    index_names({"../x.hvprayer"});
    choose_share();
    QTest::qWait(30);
    EXPECT_EQ(page(), "waitListPage");
    EXPECT_TRUE(wizard()->file_name().empty());
    EXPECT_TRUE(results.empty());
    // This is where the name would lead if it were simply joined to the scratch folder: one level
    // above it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(HVApplication::scratch_dir() + "/../x.hvprayer")));
}

// Checks the name rule directly, without a wizard. Spaces and digits are fine, but separators of
// both kinds, control characters, the dot names and an ending with nothing before it are refused.
TEST(TavrenNames, OnlyBareNamesOfTheDataFilesAreAcceptable) {
    struct Case {
        const char* name;
        bool acceptable;
    };
    const Case cases[] = {{"Prayer.hvprayer", true},   {"My prayers 2.hvprayer", true},
                          {"../x.hvprayer", false},    {"..\\x.hvprayer", false},
                          {"sub/Prayer.hvprayer", false}, {"/etc/x.hvprayer", false},
                          {".hvprayer", false},        {"..", false},
                          {".", false},                {"", false},
                          {"Prayer.txt", false},       {"Pra\nyer.hvprayer", false},
                          {"Prayer.hvprayer\x7f", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(HVTavrenLoadQt::acceptable_file_name(c.name, ".hvprayer"), c.acceptable) << c.name;
    }
}

TEST_F(TavrenShare, ARefusedRowLeavesTheListForAnotherChoice) {
    // With two names indexed the list is shown, and it shows the unsuitable name too: the refusal
    // comes when the row is chosen.
    index_names({"Notes.txt"});
    other_host_writes({"Prayer.hvprayer"}, kSharedText);
    choose_share();
    ASSERT_EQ(page(), "fileListPage");
    ASSERT_EQ(row_texts(), (std::vector<std::string>{"Notes.txt", "Prayer.hvprayer"}));
    choose_row(0);
    // After the refusal the list stays usable, so the second choice below works in the same
    // wizard.
    EXPECT_EQ(page(), "fileListPage");
    EXPECT_FALSE(hvguitest::RecordedDialogs::shown().empty());
    choose_row(1);
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(wizard()->installed_path(), installed_file("Prayer.hvprayer"));
}

// The polls run here one by one: the timer is set far out.
TEST_F(TavrenShare, TheListWaitGainsOneToTwelveDotsThenStartsAgain) {
    HVTavrenLoadQt::set_poll_interval_ms(1000000);
    choose_share();
    ASSERT_EQ(page(), "waitListPage");
    auto* label = child<QLabel>("cloudWaitLabel4");
    const QString base = "Waiting for the file list...";
    // The text is recorded before the first poll, since entering the page already shows one dot.
    // So seen[0] has one dot and seen[11] has twelve.
    std::vector<QString> seen{label->text()};
    for (int poll = 0; poll < 13; ++poll) {
        wizard()->go_waitlist();
        seen.push_back(label->text());
    }
    for (int dots = 1; dots <= 12; ++dots) EXPECT_EQ(seen[dots - 1], base + QString(dots, '.')) << dots;
    // The twelfth poll clears the dots instead of adding a thirteenth, and the next one starts
    // again with one.
    EXPECT_EQ(seen[12], base);
    EXPECT_EQ(seen[13], base + ".");
}

TEST_F(TavrenShare, TheFileWaitGainsOneToFiveDotsThenStartsAgain) {
    HVTavrenLoadQt::set_poll_interval_ms(1000000);
    index_names({"Prayer.hvprayer"});
    choose_share();
    ASSERT_EQ(page(), "cloudPage3");
    auto* label = child<QLabel>("cloudWaitLabel");
    const QString base = "Waiting for the file to download...";
    // Same counting as for the list wait but with a shorter cycle: one text on entry and six polls
    // give seven texts, with five dots in seen[4] and none in seen[5].
    std::vector<QString> seen{label->text()};
    for (int poll = 0; poll < 6; ++poll) {
        wizard()->refresh_wait();
        seen.push_back(label->text());
    }
    for (int dots = 1; dots <= 5; ++dots) EXPECT_EQ(seen[dots - 1], base + QString(dots, '.')) << dots;
    EXPECT_EQ(seen[5], base);
    EXPECT_EQ(seen[6], base + ".");
}

TEST_F(TavrenShare, AnInstallTheWindowRefusesShowsTheErrorAndStays) {
    // A local file of that name, while the window's database holds data.
    QFile local(QString::fromStdString(installed_file("Prayer.hvprayer")));
    // The folder may not exist yet, and QFile does not create it when opening a file for writing.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HVApplication::app_data_dir())));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("mine");
    local.close();
    other_host_writes({"Prayer.hvprayer"}, kSharedText);
    choose_share();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hvguitest::RecordedDialogs::shown().empty(); }, hvtest::kEventWaitMs));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(page(), "cloudPage3");
    // A refused install must leave the user's own file untouched.
    EXPECT_EQ(hvtest::read_file(installed_file("Prayer.hvprayer")), "mine");
    EXPECT_TRUE(wizard()->installed_path().empty());
    EXPECT_TRUE(recent().empty());
    // The scratch copy is removed after a refused install as well as after a successful one.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(HVApplication::scratch_dir() + "/Prayer.hvprayer")));
}

TEST_F(TavrenShare, BackInModeThreeCancels) {
    other_host_writes({"Prayer.hvprayer", "Work.hvprayer"}, kSharedText);
    ModalAnswerer answerer;
    QString question;
    QString chooser;
    answerer.then(press_ok(&question)).then(choose_path(copy_of_other("Prayer.hvprayer"), &chooser));
    answerer.run([&] {
        open_wizard(3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page() == "fileListPage"; }, hvtest::kEventWaitMs))
            << "the file list never came";
    });
    ASSERT_EQ(page(), "fileListPage");
    // The wizard was opened straight at the question in this mode, so Back from the list ends it
    // with a cancel result.
    click("fileListBack");
    EXPECT_EQ(results, std::vector<int>{HVErrC_okCancel});
}
