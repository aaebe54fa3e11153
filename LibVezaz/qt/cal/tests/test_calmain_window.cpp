// The calorie main window as a whole: its slots, tabs and commands, the tab
// change, the file commands, recent files (one that fails to load among them),
// quit while the food table loads and quick notes turned into records.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/hvdbloadqt.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/cal/hvdmealselectqt.h"
#include "LibVezaz/qt/cal/tests/calflowtestsupport.h"
#include "LibVezaz/qt/cal/tests/calgoaltestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QAction>
#include <QMenu>
#include <QMetaMethod>

namespace {

using calmain::CalMainTest;
using calmain::choose_file;
using calmain::note_title;
using hvguitest::ModalAnswerer;

// Keeps the order of the actions, so comparing the result with a literal list checks the order of
// a menu as well as its contents.
std::vector<std::string> texts(const QList<QAction*>& actions) {
    std::vector<std::string> out;
    for (const QAction* action : actions) out.push_back(action->text().toStdString());
    return out;
}

// Pins the meta-object's slot table, names, argument types and order together, so adding, renaming
// or moving a slot means changing this list too. Signatures appear in Qt's normalized form, for
// example filter_modified(QString) without const or a reference. The spelling recent_seleted
// matters, because string-based SLOT() connections look a slot up by exactly that text.
TEST(CalMainSlots, TheSlotsInTheirOrder) {
    const std::vector<std::string> expected{
        "quit_selected()", "preferences_selected()", "about_selected()", "manual_selected()", "new_selected()",
        "open_selected()", "recent_seleted()", "import_selected()", "on_actionImportBuffer_triggered()",
        "save_selected()", "saveas_selected()", "export_selected()", "on_actionExportBuffer_triggered()",
        "appButton_pressed()", "show_fasting()", "show_goal()", "show_tracker()", "show_daily()",
        "on_actionExportMyFoods_triggered()", "on_actionExportMyExercise_triggered()",
        "on_actionExportSummary_triggered()", "on_actionImportMyFoods_triggered()", "confirm_import_food(string)",
        "on_actionImportMyExercise_triggered()", "confirm_import_exercise(string)", "on_actionAdd_triggered()",
        "on_actionCopy_triggered()", "on_actionEdit_triggered()", "on_actionDelete_triggered()",
        "remove_record(string,HVId)", "remove_input(string,HVId)", "on_actionFind_triggered()",
        "confirm_search(string)", "on_actionAddVezaz_triggered()", "on_actionAddMyFood_triggered()",
        "on_actionTargets_triggered()", "on_actionMeals_triggered()", "fix_missing()",
        "complete_fix_missing(string)", "fix_missing_finished(int)", "on_actionUserDetails_triggered()",
        "on_tabWidget_currentChanged(int)", "on_actionNextDay_triggered()", "on_actionLastDay_triggered()",
        "on_actionToday_triggered()", "on_actionGoDate_triggered()", "date_browsed(HVDate)", "date_modified()",
        "filter_modified(QString)", "summary_changed(QString)", "export_view()", "on_dayTable_cellClicked(int,int)",
        "on_dayTable_cellDoubleClicked(int,int)", "on_dayTable_cellChanged(int,int)", "on_dayTable_enterPressed()",
        "on_dayTable_customContextMenuRequested(QPoint)", "on_measurementList_idSelected()",
        "on_measurementList_idActivated(HVId)", "on_measurementList_customContextMenuRequested(QPoint)",
        "food_list_selected()", "food_list_activated(HVId)", "on_foodList_customContextMenuRequested(QPoint)",
        "fooddb_list_selected()", "fooddb_list_activated(HVId)", "on_foodDBList_customContextMenuRequested(QPoint)",
        "exercise_list_selected()", "exercise_list_activated(HVId)",
        "on_exerciseList_customContextMenuRequested(QPoint)", "on_summaryTable_cellClicked(int,int)",
        "on_summaryTable_itemSelectionChanged()", "add_pressed()", "on_actionDetails_triggered()",
        "plan_changed(bool)", "record_measurement()", "go_missing(int)", "fix_missing_continue(int)",
        "new_record(int)", "record_selected(int)", "add_meal(int,HVDate)", "add_input(int,double,HVDate)",
        "edit_completed(int)", "serve_selected(int)", "get_feedback()", "do_update_display()",
        "settings_changed()", "quick_note()", "note_done(int)", "go_food_tab()", "go_exercise_tab()"};
    // Checks the literal list itself first, so an entry lost while editing it shows up as a wrong
    // count rather than as a long mismatch below.
    ASSERT_EQ(expected.size(), 89u);
    const QMetaObject& meta = HVCalMainQt::staticMetaObject;
    std::vector<std::string> found;
    // Starting at methodOffset() leaves out what the base classes declare; counting from 0 would
    // bring in QObject's own signals and slots such as destroyed and deleteLater.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // A signal or an invokable method added to the window would land in the same table, so the
        // kind is checked for each entry before its signature is compared.
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << method.methodSignature().toStdString();
        found.push_back(method.methodSignature().toStdString());
    }
    EXPECT_EQ(found, expected);
}

// Adds a measure of recorded food to the shared main window fixture. Tests take it before and
// after an action and compare the two, so records already in the file do not matter.
class CalMainWindow : public CalMainTest {
protected:
    // The serves of the food recorded on the day shown.
    double serves_of(const std::string& food) {
        // Sums quantities instead of counting records, so two records of 1 and 0.5 serves give
        // 1.5. A day without the food gives 0.
        double serves = 0;
        const HVPtrArray<HVDRecord> records = manager().records_in(HVDateSlot::day_of(day()), -1);
        for (int i = 0; i < records.size(); ++i)
            if (records.at(i)->input_id() == world.id_of(food)) serves += records.at(i)->quantity();
        return serves;
    }
};

TEST_F(CalMainWindow, IsBuiltWithItsTabsCommandsAndExtension) {
    std::vector<std::string> titles;
    for (int i = 0; i < window->tabWidget->count(); ++i)
        titles.push_back(window->tabWidget->tabText(i).toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Home", "Day", "My Foods", "Food Database", "My Exercise",
                                                "Summary"}));
    EXPECT_EQ(window->file_extension(), ".hvnibbla");
    // The lookup starts from homeTab, so it succeeds only if the home page sits somewhere inside
    // that tab. The checks after it are stricter and want each table or list to be a direct child
    // of its tab.
    EXPECT_EQ(window->homeTab->findChild<HVDCalHomePageQt*>(), window->home_page());
    EXPECT_EQ(window->dayTable->parentWidget(), window->dayTab);
    EXPECT_EQ(window->measurementList->parentWidget(), window->dayTab);
    EXPECT_EQ(window->foodList->parentWidget(), window->foodTab);
    EXPECT_EQ(window->foodDBList->parentWidget(), window->foodDBTab);
    EXPECT_EQ(window->exerciseList->parentWidget(), window->exerciseTab);
    EXPECT_EQ(window->summaryTable->parentWidget(), window->summaryTab);
    EXPECT_EQ(texts(window->command_menu()->actions()),
              (std::vector<std::string>{"Add", "Copy", "Edit", "Delete", "Details", "Missing Values",
                                        "Missing Meal"}));
    EXPECT_TRUE(window->actionWeeks->isCheckable());
}

// The fixture's window is built with no buffer around, so both commands must be off and their
// tooltips must give the reason.
TEST_F(CalMainWindow, WithoutASharedBufferItsCommandsAreOffAndSaySo) {
    for (QAction* action : {window->actionExportBuffer, window->actionImportBuffer}) {
        EXPECT_FALSE(action->isEnabled());
        EXPECT_NE(action->toolTip().toStdString().find("There is no shared data buffer on this platform."),
                  std::string::npos);
    }
    // The buffer has to exist before the second window is built, since it is that new window, not
    // the fixture's, whose export command is expected to be on. Being declared first, it also
    // outlives the window.
    calmain::RecordingBuffer buffer;
    calmain::CountingCalMain withBuffer(vezaz.get());
    EXPECT_TRUE(withBuffer.actionExportBuffer->isEnabled());
}

// No file is open here. A tab change at this stage must neither overwrite the remembered tab nor
// schedule a redraw of data that is not loaded; "<absent>" is what the settings fake reports for a
// key nobody has stored.
TEST_F(CalMainWindow, ATabChangeBeforeALoadStoresNothingAndStartsNoTimer) {
    window->tabWidget->setCurrentIndex(2);
    EXPECT_EQ(m_settings.value("HVCalMainQt.tabWidget.selectedTab"), "<absent>");
    EXPECT_FALSE(window->display_timer().isActive());
}

TEST_F(CalMainWindow, ATabChangeStoresTheTabAndAsksForARedraw) {
    open_file();
    // The window must be shown first, because isVisible() is false for any child of a hidden
    // window and the check on the day field after returning to the Home tab would fail.
    window->show();
    window->tabWidget->setCurrentIndex(2);
    // The tab is stored by its object name, not by its index 2, so a stored choice survives a
    // reordering of the tabs.
    EXPECT_EQ(m_settings.value("HVCalMainQt.tabWidget.selectedTab"), "foodTab");
    EXPECT_TRUE(window->display_timer().isActive());
    // The change starts a timer of 100 ms instead of drawing at once. These checks run without
    // returning to the event loop, so the timer cannot fire between them.
    EXPECT_EQ(window->display_timer().interval(), 100);
    EXPECT_FALSE(day_field()->isVisible());
    EXPECT_FALSE(window->actionMissingValues->isEnabled());
    window->tabWidget->setCurrentIndex(0);
    EXPECT_TRUE(day_field()->isVisible());
    EXPECT_TRUE(window->actionAdd->isEnabled());
    EXPECT_TRUE(window->actionWeeks->isEnabled());
    window->tabWidget->setCurrentIndex(1);
    EXPECT_FALSE(window->actionWeeks->isEnabled());
    // The count is taken before the event loop runs again, so the wait ends on a redraw that the
    // pending timer brings about and not on an earlier one.
    const int before = window->redraws;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->redraws > before; }, hvtest::kEventWaitMs));
}

// The tab is restored while a window is being built, which is why the setting is written before
// each new window. A name that matches no tab, such as goneTab, falls back to the Home tab.
TEST_F(CalMainWindow, TheStoredTabIsShownAgain) {
    m_settings.set("HVCalMainQt.tabWidget.selectedTab", "summaryTab");
    calmain::CountingCalMain again(vezaz.get());
    EXPECT_EQ(again.tabWidget->currentWidget(), again.summaryTab);
    m_settings.set("HVCalMainQt.tabWidget.selectedTab", "goneTab");
    calmain::CountingCalMain fresh(vezaz.get());
    EXPECT_EQ(fresh.tabWidget->currentWidget(), fresh.homeTab);
}

TEST_F(CalMainWindow, ARecentChoiceWithoutAPathDoesNothing) {
    open_file();
    // Called directly, the slot has no sending action to take a path from, and it must cope with
    // that without touching the loaded file.
    window->recent_seleted();
    QAction empty(window.get());
    // The action's text looks like a path but its data is left empty. Nothing may load, which
    // shows that the path is read from the data, as the recent file test below sets it, and not
    // from the label.
    empty.setText("/some/where.hvnibbla");
    QObject::connect(&empty, SIGNAL(triggered()), window.get(), SLOT(recent_seleted()));
    ModalAnswerer answerer;
    EXPECT_EQ(answerer.run([&] { empty.trigger(); }), 0);
    EXPECT_EQ(window->redraws, 0);
    EXPECT_EQ(vezaz->file_name(), path);
}

// What the window shows: its title, tab and day, and every row of every table
// and list on its tabs.
std::vector<std::string> display_of(HVCalMainQt& shown) {
    std::vector<std::string> rows{shown.windowTitle().toStdString(),
                                  shown.tabWidget->currentWidget()->objectName().toStdString(),
                                  shown.findChild<QLineEdit*>("dayField")->text().toStdString()};
    // The search goes through every level below the tab widget, so tables on tabs that are not in
    // front are included too.
    for (const QTableWidget* table : shown.tabWidget->findChildren<QTableWidget*>())
        for (int row = 0; row < table->rowCount(); ++row) {
            // Each row starts with the name of its widget, followed by its cells after bars, as in
            // "dayTable|a||c" for a row whose middle cell is empty. Equal text in two different
            // tables therefore still gives different rows.
            std::string cells = table->objectName().toStdString();
            // QTableWidget returns null for a cell that was never given an item; such a cell is
            // written as empty text instead of being dereferenced.
            for (int column = 0; column < table->columnCount(); ++column)
                cells += "|" + (table->item(row, column) ? table->item(row, column)->text().toStdString() : "");
            rows.push_back(cells);
        }
    // The iterator walks nested items as well as top-level ones, whether or not their parents are
    // expanded, and yields null after the last one, which ends the loop.
    for (QTreeWidget* tree : shown.tabWidget->findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            std::string cells = tree->objectName().toStdString();
            for (int column = 0; column < tree->columnCount(); ++column)
                cells += "|" + (*it)->text(column).toStdString();
            rows.push_back(cells);
        }
    return rows;
}

TEST_F(CalMainWindow, AFailedRecentLoadLeavesTheDisplayAsItWas) {
    open_file();
    vezaz->files()->set_auto_save(true);
    window->show();
    window->tabWidget->setCurrentWidget(window->dayTab);
    set_day({2026, 3, 14, 12});
    // Draws at once rather than through the timer, so the snapshot below is taken from a finished
    // display of the chosen day.
    ASSERT_EQ(window->update_display(), 0);
    // Guards the final comparison: with an empty day table, "unchanged" would hold without proving
    // much.
    ASSERT_GT(window->dayTable->rowCount(), 0);
    const std::vector<std::string> before = display_of(*window);
    const std::string damaged = m_folder + "/Damaged.hvnibbla";
    // The file exists and has the right extension, so the load gets as far as reading the content
    // and fails there, not on a missing path.
    ASSERT_TRUE(hvtest::write_file(damaged, "no database\n"));
    hvguitest::RecordedDialogs dialogs;
    QAction recent(window.get());
    recent.setData(QString::fromStdString(damaged));
    QObject::connect(&recent, SIGNAL(triggered()), window.get(), SLOT(recent_seleted()));
    // The user asks to see the error; the file loaded before comes back.
    std::string asked;
    ModalAnswerer().then(calmain::note_box(&asked)).run([&] {
        // Triggering only starts the work. The wait needs both conditions: a dialog has been shown
        // and the loader object is gone from the window. Checking after the first alone could look
        // at the window while the load is still being wound up.
        recent.trigger();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !dialogs.shown().empty() && window->findChild<HVDBLoadQt*>() == nullptr; }, 10000));
    });
    // The recorded text has the box's title before the first bar, so cutting there compares the
    // title alone.
    EXPECT_EQ(asked.substr(0, asked.find('|')), "Corrupt File");
    // A redraw still pending could change the tables after the comparison, so the timer must have
    // run out before the display is read again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->display_timer().isActive(); }, hvtest::kEventWaitMs));
    EXPECT_TRUE(vezaz->is_loaded());
    EXPECT_EQ(vezaz->file_name(), path);
    EXPECT_EQ(display_of(*window), before);
}

TEST_F(CalMainWindow, SaveAsTitlesTheWindowWithTheFullPath) {
    open_file();
    window->show();
    // The chosen name ends in .hvprayer although the window's own extension is .hvnibbla. It must
    // be kept exactly as chosen, both as the file name and in the title.
    const std::string copy = m_folder + "/Copy.hvprayer";
    QString title;
    ModalAnswerer().then(choose_file(copy, &title)).run([&] { window->saveas_selected(); });
    EXPECT_EQ(title.toStdString(), "New File Name");
    EXPECT_EQ(vezaz->file_name(), copy);
    EXPECT_EQ(window->windowTitle().toStdString(), copy);
}

TEST_F(CalMainWindow, NewAndOpenNeverRefuseALoadedFile) {
    open_file();
    window->show();
    // Pairs each command with the title of the dialog it must reach. Calling through a member
    // pointer lets one loop cover both, and the unchanged file name shows that getting as far as
    // the dialog has not yet unloaded anything.
    for (const auto& command : std::vector<std::pair<const char*, void (HVCalMainQt::*)()>>{
             {"New Calorie Vezaz", &HVCalMainQt::new_selected}, {"Open Calorie Vezaz", &HVCalMainQt::open_selected}}) {
        QString title;
        ModalAnswerer answerer;
        answerer.then(note_title(&title)).run([&] { (window.get()->*command.second)(); });
        EXPECT_EQ(title.toStdString(), command.first);
        EXPECT_EQ(vezaz->file_name(), path);
    }
}

TEST_F(CalMainWindow, QuitWaitsForTheFoodTableThenCloses) {
    open_file();
    vezaz->files()->set_auto_save(true);
    window->show();
    // Keeps the food table load from finishing until release() is called, which makes the waiting
    // state last long enough to be examined.
    calmain::HeldFoodFile held(m_folder);
    ASSERT_EQ(HVNuttab::instance()->start_load(*vezaz, held.path()), 0);
    window->quit_selected();
    // A second quit during the wait must be harmless: the window goes on waiting, with one poll
    // timer at 1000 ms, and stays open with its file loaded.
    window->quit_selected();
    EXPECT_TRUE(window->quit_waiting());
    EXPECT_TRUE(window->load_poll().isActive());
    EXPECT_EQ(window->load_poll().interval(), 1000);
    // Gives the window a chance to close too early; it must still be visible and loaded after
    // pending events are handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(vezaz->is_loaded());
    held.release();
    // The loader has stopped: the next look ends the wait.
    window->load_poll().setInterval(0);
    // With the interval cut from 1000 ms to 0 the next poll comes as soon as the event loop runs,
    // so the wait does not depend on a full second passing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, hvtest::kEventWaitMs));
    EXPECT_FALSE(window->quit_waiting());
    EXPECT_FALSE(vezaz->is_loaded());
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    dbwintest::forget_exit_request();
}

TEST_F(CalMainWindow, QuitWithoutALoadClosesAtOnce) {
    open_file();
    vezaz->files()->set_auto_save(true);
    window->show();
    // With no table loading there is nothing to wait for, so the window must be closed by the time
    // this call returns; no event loop runs before the checks.
    window->quit_selected();
    EXPECT_FALSE(window->quit_waiting());
    EXPECT_FALSE(window->isVisible());
    dbwintest::forget_exit_request();
}

// A note done goes through the meal chooser to the food chooser with its text as
// the search; a note that is gone still deletes the current note and searches for
// nothing. The food picked makes the record.
TEST_F(CalMainWindow, ADoneNoteStartsARecordWithItsTextAsTheFoodSearch) {
    open_file();
    window->show();
    // The first case presses the toolbar's done button for the note just added, the second passes
    // an id that matches no note. Both must make a record, but only the first has a text to search
    // for.
    const struct {
        bool gone;
        const char* search;
    } cases[] = {{false, "Apple"}, {true, ""}};
    for (const auto& c : cases) {
        // Each round uses up one note, so each adds its own. The toolbar is then refreshed so that
        // the new note is there for its done button to act on.
        ASSERT_EQ(vezaz->queries_and_notes()->add_note("Apple"), 0);
        window->notes_toolbar()->update_display();
        const int notes = vezaz->queries_and_notes()->note_count();
        const double apples = serves_of("Apple");
        std::vector<std::string> seen;
        // Starts as "?" so that an empty search read from the chooser in the second case can be
        // told from a chooser that never opened.
        QString search = "?";
        inputedit::PromptAnswerer answerer(
            {[&](QWidget* modal) {
                 seen.push_back(modal->windowTitle().toStdString());
                 // A failed ASSERT in a lambda leaves just that lambda, so the click on the meal
                 // is skipped but the rest of the test still runs and reports what it saw.
                 ASSERT_NE(qobject_cast<HVDMealSelectQt*>(modal), nullptr);
                 calflow::click_row(calflow::tree_of(modal, "mealList"), "Breakfast");
             },
             calgoal::once_open([&](QWidget* chooser) {
                 seen.push_back(chooser->windowTitle().toStdString());
                 search = chooser->findChild<QLineEdit*>("searchField")->text();
                 calflow::click_row(calflow::tree_of(chooser, "inputList"), "Apple");
             })});
        answerer.run([&] {
            if (c.gone)
                window->note_done(987654);
            else
                QTest::mouseClick(window->notes_toolbar()->done_button(), Qt::LeftButton);
        });
        EXPECT_EQ(seen, (std::vector<std::string>{"Select a Meal", "Food Select"})) << c.search;
        EXPECT_EQ(search.toStdString(), c.search);
        // One note fewer is expected in the second case too, where the id passed was unknown,
        // because the current note is the one deleted.
        EXPECT_EQ(vezaz->queries_and_notes()->note_count(), notes - 1) << c.search;
        // Compared with the count from the start of this round, as the first round has already
        // left one more serve of Apple in the same file.
        EXPECT_EQ(serves_of("Apple"), apples + 1) << c.search;
        EXPECT_EQ(vezaz->undo_label(), "Add Entry");
        EXPECT_FALSE(window->deferred());
    }
}

// Carries nothing but the parameter, so each kind of refusal runs as a separate test with a fresh
// window and file.
class CalMainSave : public CalMainTest, public ::testing::WithParamInterface<hvtest::SaveRefusal> {};

// File > Save that the disk or the file refuses is told in words that name
// the file, the reason and that the edits are kept; its OK leaves the
// program running (the user may free some space and save again), and the
// edit is there when the file is next opened.
TEST_P(CalMainSave, ARefusedSaveIsToldAndTheProgramGoesOn) {
    const hvtest::SaveRefusal& r = GetParam();
    const hvtest::FullDisk disk("calmainsavedisk", "256k");
    // Only the cases that need a full disk are skipped when such a disk cannot be set up; the
    // other refusals still run.
    if (r.full_disk() && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    if (r.full_disk()) {
        // The diary is copied onto the small disk and path is redirected before open_file(), so
        // the program works on the copy from the start and its save meets the full disk.
        const std::string onDisk = disk.folder() + "/Diary.hvnibbla";
        ASSERT_TRUE(hvtest::write_file(onDisk, hvtest::read_file(path)));
        path = onDisk;
    }
    open_file();
    window->show();
    HVDMeal* meal = nullptr;
    ASSERT_EQ(manager().new_meal(meal), HVErrC_ok);
    // The id is kept because the meal object goes away with its database below; the pointer could
    // not be used to look for it after reopening.
    const int id = meal->id();
    ASSERT_EQ(vezaz->save_changes("New Meal"), HVErrC_ok);
    dbwintest::expect_refused_save_told_and_going_on(*window, path, r, disk);
    // The window goes first, since it was built on a raw pointer to the database object that is
    // replaced next. With both rebuilt, nothing in memory can stand in for what the file holds.
    window.reset();
    vezaz.reset(new HVVezaz(HVVezaz_AppType));
    window.reset(new calmain::CountingCalMain(vezaz.get()));
    open_file();
    // path still names the file whose save was refused, so finding the id here shows that the edit
    // reached that file.
    EXPECT_NE(vezaz->find_object(id), nullptr);
}

// The generator turns each refusal's name into part of the test name. GoogleTest needs these names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Refused, CalMainSave, ::testing::ValuesIn(hvtest::kSaveRefusals),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

}  // namespace
