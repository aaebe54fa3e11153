// The calorie main window's commands that leave the day: the application page,
// the pages in their containers, the settings dialog and its calorie settings,
// CSV import and export, and the shared data buffer; "Your Details" committed
// only after its Ok.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/tests/calgoaltestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "tests/support/eventwaittestsupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

using calmain::CalMainTest;
using calmain::choose_file;
using calmain::note_title;
using hvguitest::ModalAnswerer;
using hvguitest::RecordedDialogs;

// The button of the dialog with this text.
QPushButton* button_of(QWidget* dialog, const QString& text) {
    // The search goes through nested children too and returns the first match, or null when no
    // button has the text; callers check for null.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Presses the settings dialog's button after the step, noting its labels.
ModalAnswerer::Answer in_settings(const char* button, const std::function<void()>& step = nullptr,
                                  std::vector<std::string>* labels = nullptr) {
    // The answer runs after this function has returned, so the step and the pointers are captured
    // by value, and what they point to must live until the dialog is closed.
    return [=](QWidget* modal) {
        ASSERT_NE(qobject_cast<HVSettingsQt*>(modal), nullptr) << modal->windowTitle().toStdString();
        if (labels)
            for (const QLabel* label : modal->findChildren<QLabel*>()) labels->push_back(label->text().toStdString());
        // The step comes before the press, so a setting it writes is in place when the dialog
        // closes and the window compares the settings with those from before.
        if (step) step();
        QPushButton* pressed = button_of(modal, button);
        ASSERT_NE(pressed, nullptr) << button;
        pressed->click();
    };
}

// Notes a message box's title and text and presses its first button.
ModalAnswerer::Answer note_message(std::string* seen) {
    return [=](QWidget* box) {
        const QLabel* message = box->findChild<QLabel*>("messageField");
        *seen = box->windowTitle().toStdString() + "|" + (message ? message->text().toStdString() : "?");
        hvguitest::box_button(box, 1)->click();
    };
}

// The tests call the window's slots directly and answer the dialogs from a list. The number of
// dialogs answered is part of what they check: 1 where a dialog must open, 0 where none may.
class CalMainPages : public CalMainTest {
protected:
    void SetUp() override {
        open_file();
        window->show();
    }
    void set_setting(const char* key, const std::string& value) {
        ASSERT_EQ(HVParam::instance()->set_system_value(key, value), 0);
    }
    // This is the length of the stored array, exercises included, so tests compare it before and
    // after an import and do not read it as a number of foods.
    int food_count() { return manager().cal_data()->m_inputs.size(); }
    int run(const std::function<void()>& call, const std::vector<ModalAnswerer::Answer>& answers) {
        // Answers are used in the order given. An empty list is meaningful: the result must then
        // be 0, as no dialog is expected.
        ModalAnswerer answerer;
        for (const auto& answer : answers) answerer.then(answer);
        return answerer.run(call);
    }
    // Opens and closes the settings dialog with the button, the step run while it shows.
    void settings(const char* pressed, const std::function<void()>& step = nullptr) {
        // The count of 1 also makes sure the step really ran, since it runs only inside the
        // answer.
        EXPECT_EQ(run([&] { window->preferences_selected(); }, {in_settings(pressed, step)}), 1);
    }
};

TEST_F(CalMainPages, TheAppPageListsItsTenEntries) {
    const std::vector<HVAppPageItem> items = window->app_page_items();
    struct Expected {
        std::string text;
        std::string icon;
        bool window;
        std::string slot;
        bool menu;
    };
    // The slot texts have the form Qt's SLOT macro gives, a "1" before the signature, and are
    // compared letter for letter, including the space between the brackets. "Commands" has a menu
    // in place of a receiver and slot.
    const std::vector<Expected> expected{
        {"Targets", "", true, "1on_actionTargets_triggered( )", false},
        {"Meals", "", true, "1on_actionMeals_triggered( )", false},
        {"Commands", "", false, "", true},
        {"Weight Goal", "", true, "1show_goal( )", false},
        {"Activity Tacker", "", true, "1show_tracker( )", false},
        {"Daily Record", "", true, "1show_daily( )", false},
        {"Fasting", "", true, "1show_fasting( )", false},
        {"User Details", "", true, "1on_actionUserDetails_triggered( )", false},
        {"", "", true, "", false},
        {"Quick Note", ":/LibGui/images/32/Jot.png", true, "1quick_note( )", false}};
    // The sizes must agree before the loop, which indexes both lists with the same number.
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const HVAppPageItem& item = items[i];
        EXPECT_EQ(item.text(), expected[i].text) << i;
        EXPECT_EQ(item.icon(), expected[i].icon) << i;
        EXPECT_EQ(item.receiver() == window.get(), expected[i].window) << i;
        EXPECT_EQ(item.slot(), expected[i].slot) << i;
        EXPECT_EQ(item.menu() == window->command_menu(), expected[i].menu) << i;
        EXPECT_EQ(item.action(), nullptr) << i;
        EXPECT_FALSE(item.new_column()) << i;
        EXPECT_TRUE(item.close_page()) << i;
        EXPECT_EQ(item.id(), -1) << i;
        // Only the entry at index 8, the one with no text, is a separator; it sets Quick Note
        // apart from the eight entries before it.
        EXPECT_EQ(item.is_separator(), i == 8) << i;
    }
}

TEST_F(CalMainPages, TheAppPageOpensOverTheWindow) {
    QString title;
    std::vector<std::string> buttons;
    EXPECT_EQ(run([&] { window->appButton_pressed(); },
                  {[&](QWidget* page) {
                      // The texts are gathered before the page is closed, while its buttons surely
                      // exist.
                      for (const QPushButton* button : page->findChildren<QPushButton*>())
                          buttons.push_back(button->text().toStdString());
                      page->close();
                  }}),
              1);
    for (const char* text : {"Targets", "Meals", "Weight Goal", "Activity Tacker", "Daily Record", "Fasting",
                             "User Details", "Quick Note"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), text), buttons.end()) << text;
}

TEST_F(CalMainPages, ThePagesOpenInTheirContainers) {
    const std::vector<std::pair<void (HVCalMainQt::*)(), const char*>> pages{{&HVCalMainQt::show_goal, "Weight Goal"},
                                                                             {&HVCalMainQt::show_tracker, "Tracker"},
                                                                             {&HVCalMainQt::show_daily, "Daily Record"},
                                                                             {&HVCalMainQt::show_fasting, "Fasting"}};
    // Each page is opened through its slot, and the title belongs to the container. It need not
    // equal the entry's text on the application page: the tracker's container is titled just
    // "Tracker".
    for (const auto& page : pages) {
        QString title;
        EXPECT_EQ(run([&] { (window.get()->*page.first)(); }, {note_title(&title)}), 1) << page.second;
        EXPECT_EQ(title.toStdString(), page.second);
    }
}

TEST_F(CalMainPages, TheDialogsEmptyTheFilterFirst) {
    auto* filter = window->findChild<QLineEdit*>("filterField");
    ASSERT_NE(filter, nullptr);
    // The filter must hold text beforehand, or the check that it is empty after the dialog would
    // prove nothing.
    filter->setText("apple");
    QString title;
    EXPECT_EQ(run([&] { window->on_actionMeals_triggered(); }, {note_title(&title)}), 1);
    EXPECT_TRUE(filter->text().isEmpty());
}

// The wizard writes as the user types: its Cancel puts the name back, removes
// the weight it recorded and commits nothing; its Ok commits both as "User
// Details" and redraws the window.
TEST_F(CalMainPages, UserDetailsAreCommittedOnlyAfterOk) {
    // A profile set up already: Ok closes at once.
    ASSERT_EQ(manager().set_set_up(true), 0);
    const std::string name = manager().name();
    const std::string label = vezaz->undo_label();
    const std::string session = vezaz->session()->session_file_path(path);
    // The session file's text is kept to detect a commit: it must be the same after Cancel and
    // different after Ok.
    const std::string stored = hvtest::read_file(session);
    const auto weighings = [this] { return manager().measurements_in(HVDateSlot(), HVCalValue_Weight).size(); };
    const int weighed = weighings();
    // Cancel has to come first. It leaves the profile as it was, so the name, label, weighings and
    // file text taken above serve as the starting point for the Ok case as well.
    const struct {
        const char* button;
        bool committed;
    } cases[] = {{"Cancel", false}, {"Ok", true}};
    for (const auto& c : cases) {
        const int redraws = window->redraws;
        std::string typedName;
        int typedWeighings = 0;
        inputedit::PromptAnswerer answerer({calgoal::once_open([&](QWidget* wizard) {
            inputedit::type_into(wizard->findChild<QWidget*>("infoTab")->findChild<HVLineEditQt*>("nameField"), "Alex");
            wizard->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(3);
            inputedit::type_into(wizard->findChild<HVLineEditQt*>("weightField"), "72");
            // These are read while the wizard is still open, before its button is clicked. They
            // show that the typing had already reached the manager, so Cancel really has something
            // to take back.
            typedName = manager().name();
            typedWeighings = weighings();
            hvtypeedittest::click(hvtypeedittest::box_button(wizard, c.button));
        })});
        answerer.run([&] { window->actionUserDetails->trigger(); });
        EXPECT_EQ(typedName, "Alex") << c.button;
        EXPECT_EQ(typedWeighings, weighed + 1) << c.button;
        EXPECT_EQ(manager().name(), c.committed ? "Alex" : name) << c.button;
        EXPECT_EQ(weighings(), c.committed ? weighed + 1 : weighed) << c.button;
        EXPECT_EQ(vezaz->undo_label(), c.committed ? "User Details" : label) << c.button;
        // Both sides are truth values: after Cancel the file is unchanged, so false must equal
        // false; after Ok the file differs, so true must equal true.
        EXPECT_EQ(hvtest::read_file(session) != stored, c.committed) << c.button;
        if (c.committed) {
            // The redraw count is a lower bound because one commit may redraw the window more than
            // once. It is checked only for Ok.
            EXPECT_GT(window->redraws, redraws);
        }
    }
}

TEST_F(CalMainPages, TheSettingsShowTheFiveCalorieLabels) {
    std::vector<std::string> labels;
    EXPECT_EQ(run([&] { window->preferences_selected(); }, {in_settings("Cancel", nullptr, &labels)}), 1);
    for (const char* label : {"Edit foods when brought from food database", "Default URL for web search.",
                              "External Database (CSV file) instead of NUTTAB",
                              "Show details after one off food/exercise", "Time between 'day so far' reminders"}) {
        bool found = false;
        // rfind with position 0 matches only at the start, so a label may go on after the expected
        // words and still count as found.
        for (const std::string& shown : labels) found = found || shown.rfind(label, 0) == 0;
        EXPECT_TRUE(found) << label;
    }
}

TEST_F(CalMainPages, SettingsClosedUnchangedStartNoLoadAndKeepThePeriod) {
    // This is 9015 seconds, or 02:30:15. The odd 15 seconds matter: a text form that dropped them
    // would bring back a shorter period when the dialog closes.
    const HVDuration period = HVDuration::from_seconds(2 * 3600 + 30 * 60 + 15);
    manager().set_day_period(period);
    // A load of this file stays running until it is released, so a load started by mistake would
    // still be seen by loader_running and could not finish unnoticed.
    calmain::HeldFoodFile held(m_folder);
    set_setting("ExtDB", held.path());
    std::string written;
    for (const char* pressed : {"Ok", "Cancel"}) {
        // The setting is read while the dialog is open, which shows that the period is written out
        // before the user can see or change it.
        settings(pressed, [&] { written = HVParam::instance()->system_value("DayMealPeriod", ""); });
        EXPECT_EQ(written, "02:30:15") << pressed;
        EXPECT_FALSE(HVNuttab::instance()->loader_running()) << pressed;
        EXPECT_EQ(manager().day_period(), period) << pressed;
    }
}

TEST_F(CalMainPages, APeriodThatIsNoDurationKeepsTheDayPeriod) {
    const HVDuration period = HVDuration::from_seconds(3600);
    manager().set_day_period(period);
    // A word, an empty text and a negative time are each refused, and the hour set above stays in
    // force.
    for (const char* typed : {"soon", "", "-02:00:00"}) {
        settings("Cancel", [&] { set_setting("DayMealPeriod", typed); });
        EXPECT_EQ(manager().day_period(), period) << typed;
    }
    // A valid text is taken up even though the dialog is closed with Cancel. This shows that the
    // refusals above came from the texts and not from the button.
    settings("Cancel", [&] { set_setting("DayMealPeriod", "03:00:00"); });
    EXPECT_EQ(manager().day_period(), HVDuration::from_seconds(3 * 3600));
}

TEST_F(CalMainPages, TheSameOrAnEmptiedFoodFileStartsNoLoad) {
    calmain::HeldFoodFile held(m_folder);
    // Set before the dialog opens, so it is the value the window compares with on closing. In the
    // first case the step empties it, in the second it writes the same path again, and neither may
    // start a load.
    set_setting("ExtDB", held.path());
    settings("Cancel", [&] { set_setting("ExtDB", ""); });
    EXPECT_FALSE(HVNuttab::instance()->loader_running());
    set_setting("ExtDB", held.path());
    settings("Cancel", [&] { set_setting("ExtDB", held.path()); });
    EXPECT_FALSE(HVNuttab::instance()->loader_running());
}

TEST_F(CalMainPages, AChangedFoodFileIsLoaded) {
    calmain::HeldFoodFile held(m_folder);
    // Unlike the test before, the path is first set while the dialog is open, so the window meets
    // a changed file on closing.
    settings("Cancel", [&] { set_setting("ExtDB", held.path()); });
    // The file is still held, so the load cannot have ended yet and this check does not depend on
    // timing. After the release the status must be ok and the manager must name the new file.
    EXPECT_TRUE(HVNuttab::instance()->loader_running());
    held.release();
    EXPECT_EQ(HVNuttab::instance()->load_status(), HVErrC_ok);
    EXPECT_EQ(HVNuttab::instance()->cal_mgr()->external_file(), held.path());
}

TEST_F(CalMainPages, AFoodFileChosenWhileALoadRunsIsLoadedAfterIt) {
    calmain::HeldFoodFile running(m_folder);
    // The second file gets a folder of its own, so that the two held files have different paths
    // and external_file can tell which one was loaded.
    const std::string second = hvtest::fresh_dir("calmainsecond");
    calmain::HeldFoodFile chosen(second);
    ASSERT_EQ(HVNuttab::instance()->start_load(*vezaz, running.path()), 0);
    settings("Cancel", [&] { set_setting("ExtDB", chosen.path()); });
    // The new choice waits: the poll timer is active while the manager still names the file being
    // loaded, so the running load is not cut short.
    EXPECT_TRUE(window->load_poll().isActive());
    EXPECT_EQ(HVNuttab::instance()->cal_mgr()->external_file(), running.path());
    // No look at the loader until it has stopped, then the next look at once.
    window->load_poll().setInterval(100000);
    running.release();
    window->load_poll().setInterval(0);
    // The second load starts from the timer, so events must be processed until its path appears,
    // with a limit so that a failure cannot hang the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return HVNuttab::instance()->cal_mgr()->external_file() == chosen.path(); },
                                hvtest::kEventWaitMs));
    chosen.release();
    // With the waiting file taken up, the poll has nothing left to wait for and must have stopped.
    EXPECT_FALSE(window->load_poll().isActive());
}

TEST_F(CalMainPages, ACancelledImportChangesNothing) {
    RecordedDialogs dialogs;
    const int foods = food_count();
    QString title;
    // The file dialog is answered without a file being chosen, which is how the import is
    // cancelled. No error may be shown for it.
    EXPECT_EQ(run([&] { window->on_actionImportMyFoods_triggered(); }, {note_title(&title)}), 1);
    EXPECT_EQ(title.toStdString(), "Import CSV File");
    EXPECT_EQ(food_count(), foods);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CalMainPages, AChosenFileImportsItsFoodsAndAMissingOneIsTold) {
    RecordedDialogs dialogs;
    const std::string csv = m_folder + "/foods.csv";
    // There is one food below the heading row, so the count must rise by exactly 1; a heading read
    // as a food would make it 2.
    ASSERT_TRUE(hvtest::write_file(csv, "Category,Name,Serve Name,Serve Size,Serve Units,Protein\n"
                                        "Fruit,Quince,one,100,g,1\n"));
    const int foods = food_count();
    EXPECT_EQ(run([&] { window->on_actionImportMyFoods_triggered(); }, {choose_file(csv)}), 1);
    EXPECT_EQ(food_count(), foods + 1);
    // The path goes straight to the step after the file dialog. Exactly one recorded error then
    // also shows that the good import before it reported none.
    window->confirm_import_exercise(m_folder + "/missing.csv");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "Could not open the file " + m_folder + "/missing.csv");
}

TEST_F(CalMainPages, ExportingAListSwitchesToItsTabFirst) {
    const std::vector<std::pair<void (HVCalMainQt::*)(), QWidget*>> exports{
        {&HVCalMainQt::on_actionExportMyFoods_triggered, window->foodTab},
        {&HVCalMainQt::on_actionExportMyExercise_triggered, window->exerciseTab},
        {&HVCalMainQt::on_actionExportSummary_triggered, window->summaryTab}};
    for (const auto& command : exports) {
        // Every round starts again from the first tab, so the tab left by the previous export
        // cannot pass for a switch.
        window->tabWidget->setCurrentIndex(0);
        QString title;
        QWidget* current = nullptr;
        // The current tab is noted while the file dialog is open. Read after the run, it would not
        // show that the switch came first.
        EXPECT_EQ(run([&] { (window.get()->*command.first)(); },
                      {note_title(&title, [&] { current = window->tabWidget->currentWidget(); })}),
                  1);
        EXPECT_EQ(title.toStdString(), "Export CSV File");
        EXPECT_EQ(current, command.second);
    }
}

TEST_F(CalMainPages, WithoutABufferItsCommandsTellWhyAndClaimNothing) {
    RecordedDialogs dialogs;
    // No buffer is set up here and no answers are given. A count of 0 means that no message of
    // success appeared; the two errors are gathered by the recorder.
    EXPECT_EQ(run([&] { window->on_actionExportBuffer_triggered(); }, {}), 0);
    EXPECT_EQ(run([&] { window->on_actionImportBuffer_triggered(); }, {}), 0);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const HVErrDetails& shown : dialogs.shown())
        EXPECT_EQ(shown.message(0), "There is no shared data buffer on this platform.");
}

TEST_F(CalMainPages, ABufferGetsTheVezazUnderItsNameThenTheMessageShows) {
    // The buffer object notes the calls made while it exists, so it is created before the commands
    // run. Both commands must use the same name, or an import would not find what an export had
    // put there.
    calmain::RecordingBuffer buffer;
    std::string exported;
    std::string imported;
    EXPECT_EQ(run([&] { window->on_actionExportBuffer_triggered(); }, {note_message(&exported)}), 1);
    EXPECT_EQ(run([&] { window->on_actionImportBuffer_triggered(); }, {note_message(&imported)}), 1);
    EXPECT_EQ(buffer.calls, (std::vector<std::string>{"export HarvoltNibblaBuffer", "import HarvoltNibblaBuffer 0"}));
    EXPECT_EQ(exported, "Export|Export of data complete.\nYou can now load this data into another app");
    EXPECT_EQ(imported, "Import|Database import complete");
}

TEST_F(CalMainPages, AFailedBufferShowsItsErrorAndNoMessage) {
    calmain::RecordingBuffer buffer;
    // The failure is set before the export runs. The count of 0 then shows that the completion
    // message is held back, and the recorded error carries the buffer's own text.
    buffer.failure = "The buffer is full.";
    RecordedDialogs dialogs;
    EXPECT_EQ(run([&] { window->on_actionExportBuffer_triggered(); }, {}), 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "The buffer is full.");
}

}  // namespace
