// The prayer main window: its names, menus and bars, the lists it draws and what their rows
// and buttons do.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/application/hvapplication.h"
#include "AppHarvoltPrayer/qt/prayersettingsqt.h"
#include "AppHarvoltPrayer/qt/typelistqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "LibGui/qt/tests/notifylistqttestsupport.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using prayertest::TestMain;

// Checks the main window by building it over a small store of prayers, changing that store and
// reading back what the widgets show. Most tests follow one path: add types and prayers, call
// update_display() or show_window(), then compare row texts, hidden states or style sheets. Tests
// of the praying commands read window.handed instead, where each request leaves its kind, ids,
// maximum or start index. Dialogs run their own event loop, so their tests register an answer
// first and open the dialog inside the answerer's run().
class PrayerMainWindow : public ::testing::Test {
protected:
    // Declared before the window, which is built on data.db(): members are destroyed in reverse
    // order, so the window goes while its database still stands.
    prayertest::PrayerStore data;
    TestMain window{data.db()};
    const PrayerMainUi& ui() const { return window.ui(); }

    // Takes the first column of the top-level rows in displayed order. Child rows are left out,
    // and callers sort the result where the order is not under test.
    static std::vector<std::string> rows(const HVTreeWidgetQt* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.push_back(list->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    // Reads each action's own visibility, so the menu need not be open. A visible separator would
    // add an empty text, so the exact comparisons also rule those out.
    static std::vector<std::string> visible_texts(const QMenu* menu) {
        std::vector<std::string> out;
        for (QAction* action : menu->actions())
            if (action->isVisible()) out.push_back(action->text().toStdString());
        return out;
    }
};

// Where the desktop has a tray, the program's own icon stands in it.
TEST_F(PrayerMainWindow, TheTrayShowsTheProgramsIcon) {
    auto* notify = dynamic_cast<HVNotifyListQt*>(window.notify_list());
    ASSERT_NE(notify, nullptr);
    auto tray = std::make_unique<hvguitest::RecordingTray>();
    // The raw pointer is taken before the move below hands the tray to the list; afterwards tray
    // is null, and the recorded calls can be reached only this way.
    hvguitest::RecordingTray* recorded = tray.get();
    notify->set_tray_port(std::move(tray));
    ASSERT_EQ(window.show_window(), HVErrC_ok);
    ASSERT_EQ(notify->refresh(), HVErrC_ok);
    EXPECT_TRUE(notify->has_tray_icon());
    // Calls are recorded as text. rfind with position 0 matches at the start alone, so this finds
    // the first call beginning with "icon ".
    const auto icon = std::find_if(recorded->calls.begin(), recorded->calls.end(),
                                   [](const std::string& call) { return call.rfind("icon ", 0) == 0; });
    ASSERT_NE(icon, recorded->calls.end());
    // Dropping the five characters of "icon " leaves the picture's path. QPixmap is null when a
    // path cannot be loaded, so a recorded but unreadable icon fails too.
    EXPECT_FALSE(QPixmap(QString::fromStdString(icon->substr(5))).isNull()) << *icon;
}

// A screen reader can name every control the keyboard reaches.
TEST_F(PrayerMainWindow, EveryReachableControlHasAName) {
    HVDPrayerType* type = data.add_type("Mission");
    // One prayer is needed, since an empty database hides most lists and the shortcut buttons, and
    // their names would go unchecked. The -1 stands for no person.
    ASSERT_NE(data.add_prayer(type, "Abroad", -1), nullptr);
    hvguitest::show_active(&window);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    // Comparing with an empty list, not just testing for emptiness, prints the names of the
    // offending controls on failure.
    EXPECT_EQ(hvguitest::unnamed_controls(&window), std::vector<std::string>{});
}

TEST_F(PrayerMainWindow, IsBuiltWithItsNamesMenusAndHiddenBars) {
    EXPECT_EQ(window.objectName().toStdString(), "PrayerMainQt");
    EXPECT_EQ(window.windowTitle().toStdString(), "Harvolt Prayer");
    // findChild searches the whole tree below the window, so a widget may move to another layout
    // as long as its object name stays.
    for (const char* name : {"centralwidget", "mainWidget", "notifyBar", "buttonBox", "guideForm", "notesBar",
                             "scrollArea", "scrollAreaWidget", "reviewList", "prayList", "focusList", "todayList",
                             "tomorrowList", "contactList", "prayersList", "shortcutButtonbox", "menubar"})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(visible_texts(ui().menuImport), std::vector<std::string>{"Data File"});
    EXPECT_EQ(visible_texts(ui().menuExport), std::vector<std::string>{"Data File"});
    EXPECT_TRUE(ui().notifyBar->isHidden());
    EXPECT_TRUE(ui().guideForm->isHidden());
    EXPECT_EQ(ui().actionQuit->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(ui().actionQuickNote->shortcut(), QKeySequence("J"));
    EXPECT_EQ(ui().prayersList->headerItem()->text(0).toStdString(), "All of my prayers...");
    // The leading space belongs to the expected header text.
    EXPECT_EQ(ui().reviewList->headerItem()->text(0).toStdString(), " Prayers to review...");
}

// Shown, the lists lie on the picture through a clear area, each on a white wash.
TEST_F(PrayerMainWindow, TheShownListsLieOnTheBackgroundPicture) {
    ASSERT_EQ(window.show_window(), HVErrC_ok);
    EXPECT_TRUE(ui().scrollAreaWidget->styleSheet().contains(":/HVVezazImages/images/original/Clouds.png"))
        << ui().scrollAreaWidget->styleSheet().toStdString();
    EXPECT_TRUE(ui().scrollArea->styleSheet().contains("background-color: rgba(255,255,255,0);"));
    // Alpha runs from 0 to 255: the 0 above leaves the area fully clear, while 150 is about 59
    // percent white. Using contains() lets a sheet carry further rules.
    for (HVTreeWidgetQt* list : {ui().reviewList, ui().prayList, ui().focusList, ui().todayList, ui().tomorrowList,
                                 ui().contactList, ui().prayersList})
        EXPECT_TRUE(list->styleSheet().contains("background-color: rgba(255,255,255,150);"))
            << list->objectName().toStdString();
}

// The background sheets of the main page: the clear area, its picture and
// the white wash of each list, button box and the guide.
std::vector<std::string> page_sheets(const PrayerMainUi& ui) {
    std::vector<std::string> out;
    // The element type is spelled out because the widgets are of different classes and a bare
    // braced list would not deduce one. The fixed order lets two snapshots be compared entry by
    // entry, and the object name in front tells which sheet differs.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             ui.scrollArea, ui.scrollAreaWidget, ui.reviewList, ui.prayList, ui.focusList, ui.todayList,
             ui.tomorrowList, ui.contactList, ui.prayersList, ui.buttonBox, ui.shortcutButtonbox, ui.guideForm})
        out.push_back(w->objectName().toStdString() + ": " + w->styleSheet().toStdString());
    return out;
}

// The sheets are all in place when the window is built, the picture's too:
// its first redraw, before it shows, finds nothing to restyle.
TEST_F(PrayerMainWindow, TheFirstRedrawFindsTheSheetsItWouldSet) {
    // Must be taken before any redraw. Both later snapshots are compared with this one, so a
    // change made by the redraw or by showing the window is caught.
    const std::vector<std::string> built = page_sheets(ui());
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_EQ(built, page_sheets(ui()));
    ASSERT_EQ(window.show_window(), HVErrC_ok);
    EXPECT_EQ(built, page_sheets(ui()));
}

TEST_F(PrayerMainWindow, EmptyDatabaseShowsTheWelcomeAndOnlyTheTypeList) {
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_EQ(ui().guideForm->page(), "prayer_welcome.html");
    // The window is never shown here, so isVisible() would be false for all its widgets;
    // isHidden() reads the widget's own state and still tells them apart.
    EXPECT_FALSE(ui().guideForm->isHidden());
    EXPECT_FALSE(ui().prayersList->isHidden());
    // With no types the list has no rows, yet it stays on the page while the other lists are
    // hidden.
    EXPECT_EQ(ui().prayersList->topLevelItemCount(), 0);
    for (HVTreeWidgetQt* list : {ui().reviewList, ui().prayList, ui().focusList, ui().todayList, ui().tomorrowList,
                                 ui().contactList})
        EXPECT_TRUE(list->isHidden()) << list->objectName().toStdString();
    EXPECT_TRUE(ui().shortcutButtonbox->isHidden());
}

TEST_F(PrayerMainWindow, SinglePrayersReadTypePersonAndPrayer) {
    HVDPrayerType* family = data.add_type("Family");
    HVDPerson* john = data.store.add_person("John Smith");
    ASSERT_NE(family, nullptr);
    ASSERT_NE(john, nullptr);
    ASSERT_NE(data.add_prayer(family, "Healing", john->id()), nullptr);
    ASSERT_NE(data.add_prayer(family, "Work", -1), nullptr);
    // Turns on a row for each prayer, written type, person, prayer. Without a person the middle
    // part is empty, which gives "Family: : Work".
    data.prayers().set_show_prayer(true);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    std::vector<std::string> listed = rows(ui().prayList);
    std::sort(listed.begin(), listed.end());
    // In sorted order the row without a person comes first, because ':' sorts before the 'J' of
    // John.
    EXPECT_EQ(listed, (std::vector<std::string>{"Family: : Work", "Family: John Smith: Healing"}));
    EXPECT_EQ(rows(ui().prayersList), std::vector<std::string>{"Family"});
    EXPECT_EQ(ui().guideForm->page(), "prayer_guide_start_pray.html");
    EXPECT_FALSE(ui().shortcutButtonbox->isHidden());

    data.prayers().set_show_prayer(false);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    // With prayers kept private, the two rows of the same type collapse into one that shows the
    // type's name alone.
    EXPECT_EQ(rows(ui().prayList), std::vector<std::string>{"Family"});
}

TEST_F(PrayerMainWindow, FocusPrayersShowAsACountWhenPrivate) {
    HVDPrayerType* type = data.add_type("Friends");
    for (const char* name : {"One", "Two", "Three"}) {
        HVDPrayer* prayer = data.add_prayer(type, name, -1);
        ASSERT_NE(prayer, nullptr);
        // Each of the three prayers is put in focus, so the count expected below is 3.
        prayer->set_focus(HVPrayerMgr::focus_end_after(5), true);
    }
    data.prayers().set_show_prayer(false);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_EQ(rows(ui().focusList), std::vector<std::string>{"3 Focus Prayers"});
    EXPECT_FALSE(ui().focusList->isHidden());
}

TEST_F(PrayerMainWindow, DayCommandsPassNoMaximumForZeroOrLess) {
    struct Case {
        int given;
        int passed;
    };
    // Zero and negative numbers both become -1, the value handed on for no maximum, while 3 passes
    // unchanged. The store holds no prayers here, and the command is still handed on.
    for (const Case& c : {Case{0, -1}, Case{-5, -1}, Case{3, 3}}) {
        // Emptied for each case, so that entry 0 belongs to the command just given.
        window.handed.clear();
        window.do_due_prayer(c.given);
        ASSERT_EQ(window.handed.size(), 1u);
        EXPECT_EQ(window.handed[0].what, "pray");
        EXPECT_EQ(window.handed[0].max, c.passed) << c.given;
    }
}

TEST_F(PrayerMainWindow, FocusPrayersComeFirstOrLastWhenCombined) {
    HVDPrayerType* type = data.add_type("Church");
    ASSERT_NE(data.add_prayer(type, "Leaders", -1), nullptr);
    window.do_all_focus(0);
    // The id -10 stands for the focus prayers as a group, beside the real ids of types. It is
    // handed on even though no prayer is in focus here. back() is used because handed keeps
    // growing through this test.
    EXPECT_EQ(window.handed.back().ids, std::vector<int>{-10});
    window.do_all_prayer(0);
    EXPECT_EQ(window.handed.back().ids, std::vector<int>{type->id()});

    data.prayers().set_combine_focus(true);
    window.do_all_focus(0);
    // When combined, both commands hand on both groups, and the one asked for leads: -10 first for
    // focus, the type first for all prayers.
    EXPECT_EQ(window.handed.back().ids, (std::vector<int>{-10, type->id()}));
    window.do_all_prayer(0);
    EXPECT_EQ(window.handed.back().ids, (std::vector<int>{type->id(), -10}));
}

TEST_F(PrayerMainWindow, ClickOnAPrayerTypeRowPraysThatType) {
    HVDPrayerType* type = data.add_type("Mission");
    ASSERT_NE(data.add_prayer(type, "Abroad", -1), nullptr);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    ASSERT_EQ(ui().prayList->topLevelItemCount(), 1);
    // The selection is filled by hand and the slot called directly, so this covers what the slot
    // does with a selected id, not the mouse handling.
    ui().prayList->m_selectedIds = HVIdList();
    ui().prayList->m_selectedIds.append(type->make_id(-1));
    window.on_prayList_idSelected();
    ASSERT_EQ(window.handed.size(), 1u);
    EXPECT_EQ(window.handed[0].what, "pray");
    EXPECT_EQ(window.handed[0].ids, std::vector<int>{type->id()});
    EXPECT_EQ(window.handed[0].max, -1);
}

// The keyboard's way to a type: Tab into the list, then Return or Space on the row.
TEST_F(PrayerMainWindow, ReturnOrSpaceOnAPrayerTypeRowPraysThatType) {
    HVDPrayerType* type = data.add_type("Mission");
    ASSERT_NE(data.add_prayer(type, "Abroad", -1), nullptr);
    // Keyboard focus goes to a widget only in an active window, so the window must be shown and
    // active before keys are sent.
    hvguitest::show_active(&window);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        window.handed.clear();
        ASSERT_EQ(window.update_display(), HVErrC_ok);
        ASSERT_EQ(ui().prayList->topLevelItemCount(), 1);
        // Selection, current row and focus left by the Return pass are cleared, so Space has to
        // work from the same start. With no current row, the one the key acts on must come from
        // tabbing into the list.
        ui().prayList->clearSelection();
        ui().prayList->setCurrentItem(nullptr);
        ui().prayList->clearFocus();
        ui().prayList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui().prayList, key);
        ASSERT_EQ(window.handed.size(), 1u) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(window.handed[0].what, "pray");
        EXPECT_EQ(window.handed[0].ids, std::vector<int>{type->id()});
    }
}

TEST_F(PrayerMainWindow, ReviewGuideButtonGivesTypesAReviewCount) {
    HVDPrayerType* unset = data.add_type("Unset");
    HVDPrayerType* counted = data.add_type("Counted");
    HVDPrayerType* none = data.add_type("None");
    unset->set_prayer_count(2);
    counted->set_prayer_count(3);
    counted->set_review_count(1);
    none->set_prayer_count(0);
    // Fills in a missing review count and leaves a set one alone: the type with 2 prayers and none
    // set gets 2, the one with 3 prayers keeps its 1, and the one without prayers stays at 0.
    window.set_review();
    EXPECT_EQ(unset->review_count(), 2);
    EXPECT_EQ(counted->review_count(), 1);
    EXPECT_EQ(none->review_count(), 0);
}

TEST_F(PrayerMainWindow, PrayTypesOfferAllPrayerAndFocusButtons) {
    HVDPrayerType* type = data.add_type("Neighbours");
    HVDPrayer* prayer = data.add_prayer(type, "Street", -1);
    ASSERT_NE(prayer, nullptr);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    // Looks the buttons up anew at each call, since a redraw may replace them. A button left over
    // from an earlier redraw would appear as an extra entry and fail the comparison.
    const auto tips = [this] {
        std::vector<std::string> out;
        for (QPushButton* button : ui().shortcutButtonbox->findChildren<QPushButton*>())
            out.push_back(button->toolTip().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(tips(), std::vector<std::string>{"Pray all prayers for today.\n(Ctrl+Shift+Y)"});
    prayer->set_focus(HVPrayerMgr::focus_end_after(5), true);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_EQ(tips(), (std::vector<std::string>{"Pray all focus prayers for today.\n(Shift+F)",
                                                "Pray all prayers for today.\n(Ctrl+Shift+Y)"}));
}

TEST_F(PrayerMainWindow, FocusClickFallsBackToTheFirstFocusPrayer) {
    HVDPrayerType* type = data.add_type("Friends");
    HVDPrayer* first = data.add_prayer(type, "First", -1);
    HVDPrayer* second = data.add_prayer(type, "Second", -1);
    first->set_focus(HVPrayerMgr::focus_end_after(5), true);
    second->set_focus(HVPrayerMgr::focus_end_after(5), true);
    data.prayers().set_show_prayer(true);
    ui().focusList->m_selectedIds = HVIdList();
    // An id meant to match neither prayer, so the lookup fails and praying starts at index 0. Both
    // focus prayers are still handed on.
    ui().focusList->m_selectedIds.append(HVId(99999, -1, -1));
    window.on_focusList_idSelected();
    ASSERT_EQ(window.handed.size(), 1u);
    EXPECT_EQ(window.handed[0].what, "prayNow");
    EXPECT_EQ(window.handed[0].index, 0);
    EXPECT_EQ(window.handed[0].ids.size(), 2u);
}

TEST_F(PrayerMainWindow, RecentSubmenuShowsOnlyWithTwoFiles) {
    // The recent files belong to the application, not to a window, so any file already listed
    // there would upset the exact comparison at the end.
    HVApplication* app = HVApplication::instance();
    const std::string folder = hvtest::fresh_dir("prayerrecent");
    ASSERT_EQ(app->add_recent_file(folder + "/One.hvprayer", 0), HVErrC_ok);
    {
        // A new window is built after each added file, so that its menu is made from the list as
        // it then stands. The block ends this one before the next is built.
        TestMain one(data.db());
        EXPECT_FALSE(one.ui().menuRecent->menuAction()->isVisible());
    }
    ASSERT_EQ(app->add_recent_file(folder + "/Two.hvprayer", 0), HVErrC_ok);
    TestMain two(data.db());
    EXPECT_TRUE(two.ui().menuRecent->menuAction()->isVisible());
    std::vector<std::string> texts;
    for (QAction* action : two.ui().menuRecent->actions()) texts.push_back(action->text().toStdString());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{folder + "/One.hvprayer", folder + "/Two.hvprayer"}));
}

TEST_F(PrayerMainWindow, PreferencesShowThePrayerPageLoadedFromTheDatabase) {
    data.prayers().set_delay(11);
    std::string delay;
    hvguitest::ModalAnswerer answerer;
    // The answer is registered before the dialog opens, because opening it blocks until it is
    // closed. The text is copied out since the field may be gone afterwards.
    answerer.then([&delay](QWidget* modal) {
        if (auto* form = modal->findChild<PrayerSettingsQt*>()) {
            form->update_display();
            delay = form->findChild<HVLineEditQt*>("delayField")->get_text();
        }
        modal->close();
    });
    // run() gives the number of dialogs answered, so 1 shows that Preferences opened exactly once.
    // If the prayer page were missing, delay would stay empty and the next check would fail.
    EXPECT_EQ(answerer.run([this] { window.on_actionPreferences_triggered(); }), 1);
    EXPECT_EQ(delay, "11");
}

}  // namespace

// The schema of the file is reached from the Tools menu, not only from an error.
TEST_F(PrayerMainWindow, TheToolsMenuOpensTheDatabaseSchema) {
    EXPECT_EQ(visible_texts(ui().menuTools), (std::vector<std::string>{"Prayer Types", "Database Schema..."}));
    hvguitest::ModalAnswerer answerer;
    answerer.then(hvguitest::close_it());
    answerer.run([this] {
        ui().actionSchema->trigger();
        // Runs what the trigger left queued while the answerer is still at work, so a dialog
        // opened by a queued call is answered too.
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(answerer.titles(), std::vector<QString>{"Database Schema"});
}

TEST_F(PrayerMainWindow, PrayerTypesOpensTheTypeList) {
    bool typeList = false;
    hvguitest::ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        // qobject_cast gives null for any other kind of dialog, so the flag proves the type and
        // not merely that something opened.
        typeList = qobject_cast<TypeListQt*>(modal) != nullptr;
        modal->close();
    });
    // The window is not shown, so the list opens on its own.
    EXPECT_EQ(answerer.run([&] { ui().actionPrayerTypes->trigger(); }), 1);
    EXPECT_TRUE(typeList);
}

namespace {

// Every page of Preferences, each shown in turn: its tabs and the controls
// the keyboard reaches there have names a screen reader reads.
TEST_F(PrayerMainWindow, EveryPreferencesControlHasAName) {
    std::vector<std::string> unnamed;
    int tabs = 0;
    hvguitest::ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* pages = modal->findChild<QTabWidget*>("tabWidget");
        ASSERT_NE(pages, nullptr);
        tabs = pages->count();
        for (int i = 0; i < pages->count(); ++i) {
            // Controls on the other pages are hidden and out of the keyboard's reach, so each page
            // must be made current before it is searched.
            pages->setCurrentIndex(i);
            for (const std::string& name : hvguitest::unnamed_controls(modal))
                unnamed.push_back("page " + std::to_string(i) + ": " + name);
        }
        modal->close();
    });
    answerer.run([this] { ui().actionPreferences->trigger(); });
    // Guards against an empty pass: if no pages were walked, the list of unnamed controls would be
    // empty as well.
    EXPECT_GE(tabs, 5);
    std::sort(unnamed.begin(), unnamed.end());
    // std::unique drops only neighbouring repeats, hence the sort before it. A control outside the
    // pages still appears once per page, as "page 0: x" and "page 1: x".
    unnamed.erase(std::unique(unnamed.begin(), unnamed.end()), unnamed.end());
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

}  // namespace
