// The prayer list window: its form, labels, columns by mode, row texts, sort keys and tick
// mode.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/treelisttestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/qt/tests/plisttestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <sstream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plisttest::column_texts;
using plisttest::headings;

// Fixture for tests on the real window. open() creates a list and hands back the topmost window of
// that class, and label() reads the sentence shown on its review label. The type, data, window
// manager and parent window are inherited from the base fixture, so a test sets up its prayers
// first, opens the list, and then calls update_display() before it reads cells or labels.
class PrayerList : public plisttest::WindowTest {
protected:
    // With no types given the fixture's own type is used, so this helper cannot open an empty
    // list; the test of that case calls the static open directly. A failed open is recorded
    // without stopping here, which is why the tests check the returned pointer before they use it.
    HVDPrayerListQt* open(bool review, std::vector<int> types = {}) {
        if (types.empty()) types.push_back(type->id());
        EXPECT_EQ(HVDPrayerListQt::open(data.db(), types, review, &window), HVErrC_ok);
        return top_of<HVDPrayerListQt>();
    }
    // The label is found by its object name and used straight away, so the form has to keep the
    // name reviewLabel.
    std::string label(HVDPrayerListQt* list) const {
        return list->findChild<QLabel*>("reviewLabel")->text().toStdString();
    }
};

// One row of the table below: the type's name, its daily count, and the full sentence expected for
// them.
struct DailyCase {
    const char* name;
    int count;
    const char* text;
};

class DailyText : public ::testing::TestWithParam<DailyCase> {};

// The sentence has three shapes: a positive count gives a number of prayers, 0 says that the type
// is not prayed, and a negative count leaves just the prayers with a fixed schedule.
TEST_P(DailyText, TellsHowManyOfTheTypeArePrayedEachDay) {
    EXPECT_EQ(HVDPrayerListQt::daily_text(GetParam().name, GetParam().count), GetParam().text);
}

// The singular or plural word depends on the count and not on the name. Friends with 1 gives "1
// Friends prayer" and Family with 3 gives "3 Family prayers", so a name that ends in s is neither
// changed nor taken as a plural.
INSTANTIATE_TEST_SUITE_P(
    Counts, DailyText,
    ::testing::Values(DailyCase{"Family", 1, "Will pray 1 Family prayer each day."},
                      DailyCase{"Family", 3, "Will pray 3 Family prayers each day."},
                      DailyCase{"Friends", 3, "Will pray 3 Friends prayers each day."},
                      DailyCase{"Friends", 1, "Will pray 1 Friends prayer each day."},
                      DailyCase{"Church", 2, "Will pray 2 Church prayers each day."},
                      DailyCase{"Family", -1, "Only Family prayers that have a fixed schedule will be prayed."},
                      DailyCase{"Family", 0, "The Family prayers are not prayed each day."}));

// Having nothing to list is not an error: the call reports ok, and the manager's count of 0 shows
// that no window was registered.
TEST_F(PrayerList, AnEmptyTypeListOpensNothing) {
    EXPECT_EQ(HVDPrayerListQt::open(data.db(), {}, true, &window), HVErrC_ok);
    EXPECT_EQ(manager->widget_count(), 0);
}

// The label follows the type's daily count: its prayer count at or below 0,
// else at least that count.
TEST_F(PrayerList, TheLabelShowsTheTypesDailyCount) {
    struct Case {
        int prayerCount;
        std::string text;
    };
    for (const Case& c : {Case{1, "Will pray 1 Family prayer each day."}, Case{3, "Will pray 3 Family prayers each day."},
                          Case{0, "The Family prayers are not prayed each day."},
                          Case{-1, "Only Family prayers that have a fixed schedule will be prayed."}}) {
        // The count is set before the window opens, and the sentence is then read after an
        // explicit redraw, so the test does not depend on when the window would redraw by itself.
        type->set_prayer_count(c.prayerCount);
        HVDPrayerListQt* list = open(false);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->update_display(), HVErrC_ok);
        EXPECT_EQ(label(list), c.text);
        // isVisibleTo() tells whether the widget would show if the list were shown, so the check
        // holds even when the window is not on screen.
        EXPECT_TRUE(list->findChild<QFrame*>("reviewFrame")->isVisibleTo(list));
        EXPECT_FALSE(plisttest::button_with_text(list, "Start Review")->isVisibleTo(list));
        // Close this round's window before the next count is tried, so that top_of() cannot hand
        // back the old one.
        manager->close_all();
        vzqt::drop_windows();
    }
}

// The list of a type and the review list offer the tree list's CSV export in
// their context menu; the entry opens the chooser of the CSV file.
TEST_F(PrayerList, TheContextMenuOffersExportCsvFile) {
    HVDPrayer* healing = add_prayer("Healing");
    ASSERT_NE(healing, nullptr);
    // Listed for review too.
    healing->request_review();
    // The same prayer serves both rounds: the plain list shows it because of its type, the review
    // list because of the request made above.
    for (bool review : {false, true}) {
        SCOPED_TRACE(review);
        HVDPrayerListQt* list = open(review);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->update_display(), HVErrC_ok);
        HVTreeWidgetQt* rows = list->prayer_list();
        // The first row gives the click position below, so an empty list has to stop the test
        // here.
        ASSERT_GT(rows->topLevelItemCount(), 0);
        QStringList entries;
        // The code after the emit may not run until the menu has closed, so a timer looks for the
        // open popup every 10 ms and works it from inside. It is declared after entries and is
        // therefore destroyed first, so its callback cannot write to a dead list.
        QTimer popups;
        popups.setInterval(10);
        QObject::connect(&popups, &QTimer::timeout, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No menu is up yet; the next tick looks again.
            if (menu == nullptr) return;
            QAction* csv = nullptr;
            for (QAction* action : menu->actions()) {
                entries << action->text();
                if (action->text() == "Export CSV File") csv = action;
            }
            // Triggering an action from code does not close its menu, so close() follows. It runs
            // even when the entry is not found, so that a missing entry ends in a failed check and
            // not in a menu that stays open.
            if (csv != nullptr) csv->trigger();
            menu->close();
        });
        popups.start();
        hvguitest::ModalAnswerer answerer;
        // The chooser is closed without choosing a file, because the test only needs to know that
        // it came up.
        answerer.then([](QWidget* chooser) { chooser->close(); });
        answerer.run([&] {
            // The signal is emitted by hand with the middle of the first row. visualItemRect()
            // gives viewport coordinates, the ones an item view uses for this signal.
            emit rows->customContextMenuRequested(rows->visualItemRect(rows->topLevelItem(0)).center());
        });
        EXPECT_TRUE(entries.contains("Export CSV File")) << entries.join(", ").toStdString();
        // Comparing the whole vector also proves that exactly one dialog came up, not just that
        // one of them had this title.
        EXPECT_EQ(answerer.titles(), std::vector<QString>{"Export CSV File"});
        manager->close_all();
        vzqt::drop_windows();
    }
}

TEST_F(PrayerList, TheFormHasItsNamesTitleAndSize) {
    HVDPrayerListQt* list = open(false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "HVDPrayerListQt");
    EXPECT_EQ(list->windowTitle(), "Prayer List");
    // Code and tests find these widgets by object name, so a rename in the form has to show up
    // here. The streamed name tells which one is missing.
    for (const char* name : {"mButtonBox", "guideForm", "reviewFrame", "reviewLabel", "prayerList", "buttonBox"})
        EXPECT_NE(list->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(list->manual(), "prayer_list.html");
    EXPECT_EQ(list->help_text(), "This page shows a list of prayers for a prayer type.");
}

TEST_F(PrayerList, TheDumpNamesTheListThenItsDialogPart) {
    HVDPrayerListQt* list = open(false);
    ASSERT_NE(list, nullptr);
    std::ostringstream out;
    list->dump(out, 0);
    const std::string text = out.str();
    // The dump may be indented, but the name has to be the first thing in it: with two leading
    // blanks both positions would be 2. A blank dump would give npos on both sides, which the next
    // check catches.
    EXPECT_EQ(text.find("PrayerListQt"), text.find_first_not_of(" "));
    EXPECT_NE(text.find("Base Class"), std::string::npos);
}

TEST_F(PrayerList, ReviewModeMarksTheFirstTypeReviewedAndNamesIt) {
    type->set_name("Family");
    // The type must not count as reviewed today beforehand, or the last check would prove nothing.
    ASSERT_FALSE(plisttest::is_today(type->last_review()));
    HVDPrayerListQt* list = open(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    EXPECT_EQ(label(list), "Reviewing Family");
    EXPECT_TRUE(plisttest::button_with_text(list, "Start Review")->isVisibleTo(list));
    // Opening and drawing the review list is enough to date the review; no button has been
    // pressed.
    EXPECT_TRUE(plisttest::is_today(type->last_review()));
}

// A name from a shared file is text, not markup.
TEST_F(PrayerList, TheTypesNameShowsAsPlainText) {
    type->set_name("<b>Family</b>");
    HVDPrayerListQt* list = open(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    // This local hides the fixture's label() on purpose of the check: the widget itself is needed
    // here for its text format, not just its text.
    auto* label = list->findChild<QLabel*>("reviewLabel");
    // A QLabel guesses the format by default and would draw this name in bold without its tags, so
    // the plain format has to be set explicitly.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text().toStdString(), "Reviewing <b>Family</b>");
}

TEST_F(PrayerList, TheColumnsFollowTheMode) {
    add_prayer("Healing");
    HVDPrayerListQt* list = open(false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    // The plain list starts with a column without a heading and has no Rev column. The last
    // heading is the name of the listed type.
    EXPECT_EQ(headings(list->prayer_list()), (std::vector<std::string>{"", "Base", "Score", "Pray", "Family"}));
    EXPECT_FALSE(list->prayer_list()->isHeaderHidden());
    // Column 0 is the one with the empty heading, the column that tick mode works in.
    EXPECT_EQ(list->prayer_list()->mode_column(), 0);
    manager->close_all();
    vzqt::drop_windows();
    list = open(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    // Review mode drops the empty column and puts Rev after Score, so the indexes move: Score is
    // column 2 in the plain list and column 1 here. Code that reads a cell by number has to know
    // the mode.
    EXPECT_EQ(headings(list->prayer_list()), (std::vector<std::string>{"Base", "Score", "Rev", "Pray", "Family"}));
}

TEST_F(PrayerList, APrayerWithoutAPersonShowsTheSeparatorBeforeItsSummary) {
    add_prayer("Healing");
    HVDPerson* anna = data.add_person("Anna Smith");
    add_prayer("Work", type, anna);
    HVDPrayerListQt* list = open(false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    // Column 4 is the last one of the plain list, after the empty one, Base, Score and Pray.
    std::vector<std::string> rows = column_texts(list->prayer_list(), 4);
    // Row order is not the point here, so the texts are sorted before they are compared. The colon
    // comes before letters in ASCII, which puts the prayer without a person first.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{": Healing", anna->full_name() + ": Work"}));
}

// The whole table of the person view: every column, any type.
TEST_F(PrayerList, TheSharedFillerGivesEveryColumnAndFilters) {
    HVDPrayerType* friends = add_type("Friends");
    HVDPerson* anna = data.add_person("Anna");
    add_prayer("Healing", type, anna);
    add_prayer("Job", friends, anna);
    add_prayer("Other", friends);
    HVTreeWidgetQt tree(nullptr);
    // A type id of -1 stands for any type, while the person's id limits the rows to that person.
    // The prayer "Other" has no person and therefore drops out.
    ASSERT_EQ(HVDPrayerListQt::fill_prayer_tree(&tree, data.db(), anna->id(), -1, true, false, true, true, true, true,
                                                true),
              HVErrC_ok);
    // When rows of several types can mix, a Type column tells them apart and the last heading is
    // the general "Prayers" instead of a type's name.
    EXPECT_EQ(headings(&tree), (std::vector<std::string>{"", "Base", "Score", "Rev", "Pray", "Type", "Prayers"}));
    std::vector<std::string> types = column_texts(&tree, 5);
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"Family", "Friends"}));
    std::vector<std::string> names = column_texts(&tree, 6);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Healing", "Job"}));
    // The same tree is filled a second time, so the old rows and headings have to give way. Now
    // the person is -1 for anyone and the type is fixed; with all seven flags off, only the text
    // column is left, headed by the type's name.
    ASSERT_EQ(HVDPrayerListQt::fill_prayer_tree(&tree, data.db(), -1, friends->id(), false, false, false, false, false,
                                                false, false),
              HVErrC_ok);
    EXPECT_EQ(headings(&tree), std::vector<std::string>{"Friends"});
    names = column_texts(&tree, 0);
    std::sort(names.begin(), names.end());
    // "Job" belongs to a person, yet its row shows the summary alone, unlike the rows of the
    // window, which put the person's name in front.
    EXPECT_EQ(names, (std::vector<std::string>{"Job", "Other"}));
}

TEST_F(PrayerList, TheRevCellSortsByAReviewKeyOfTheScore) {
    HVDPrayer* due = add_prayer("Due");
    due->edit_schedule().set_urgency(12.5);
    prayers()->mark_prayed(20.0, due);
    due->request_review();
    HVDPrayer* done = add_prayer("Done");
    done->edit_schedule().set_urgency(3.0);
    prayers()->mark_prayed(20.0, done);
    done->mark_reviewed();
    HVTreeWidgetQt tree(nullptr);
    // These flags ask for one number column and the Rev column, so they become columns 0 and 1 and
    // the summary comes last.
    ASSERT_EQ(HVDPrayerListQt::fill_prayer_tree(&tree, data.db(), -1, type->id(), false, false, false, true, false,
                                                true, false),
              HVErrC_ok);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // The key is R for a requested review or D for a done one, then the score with three digits
    // before the point and five after it: 12.5 becomes R012.50000 and 3.0 becomes D003.00000. The
    // zeros make text order agree with number order, and the letter keeps the due and the done
    // prayers in separate groups.
    EXPECT_EQ(column_texts(&tree, 1), (std::vector<std::string>{"R012.50000", "D003.00000"}));
    // The number is shown without its fraction and padded with blanks to five characters, 12.5 as
    // three blanks and 12. A blank sorts before a digit, so these texts also sort as numbers.
    EXPECT_EQ(column_texts(&tree, 0), (std::vector<std::string>{"   12", "    3"}));
    QTreeWidgetItem* row = tree.topLevelItem(0);
    EXPECT_TRUE(hvguitest::shows_image(row->icon(1), ":/HVVezazImages/images/32/Review.png"));
    EXPECT_TRUE(hvguitest::shows_image(tree.topLevelItem(1)->icon(1), ":/HVVezazImages/images/32/ReviewDone.png"));
    // The key has to be in the cell for sorting but should not be seen, so it is drawn fully
    // transparent and in a 2 point font; the user sees just the icon.
    EXPECT_EQ(row->foreground(1).color().alpha(), 0);
    EXPECT_EQ(row->font(1).pointSize(), 2);
}

// The pray codes, the first that applies: to pray now, not today, in focus,
// prayed today (a new prayer counts as prayed when it was made).
TEST_F(PrayerList, ThePrayCodesComeInTheirOrder) {
    add_prayer("Now");
    HVDPrayer* notToday = add_prayer("Not today");
    // Selection 2 is the user's "not today".
    prayers()->set_prayer_selection(2, notToday);
    HVDPrayer* focus = add_prayer("Focus");
    // Selection 0 leaves no manual choice, so neither of the two earlier codes can hide the focus.
    prayers()->set_prayer_selection(0, focus);
    focus->set_focus(vzqt::at(23, 0), false);
    HVDPrayer* prayed = add_prayer("Prayed");
    // Without a manual choice and without a focus, the code for a prayer already prayed is the one
    // that is left.
    prayers()->set_prayer_selection(0, prayed);
    HVTreeWidgetQt tree(nullptr);
    ASSERT_EQ(HVDPrayerListQt::fill_prayer_tree(&tree, data.db(), -1, type->id(), false, false, false, false, true,
                                                false, false),
              HVErrC_ok);
    std::vector<std::string> codes;
    std::vector<bool> icons;
    // The images stand in the same order as the names in the loop below; n ties the two together.
    const char* images[] = {":/HVVezazImages/images/32/Pray.png", ":/HVVezazImages/images/32/DonePray.png",
                            ":/LibGui/images/32/Bookmark.png", ":/HVVezazImages/images/32/PrayDone.png"};
    int n = 0;
    for (const char* name : {"Now", "Not today", "Focus", "Prayed"}) {
        // Rows are found by their text because the order of the tree is not part of this test. A
        // name that is missing would leave codes too short, and the comparison would fail.
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (tree.topLevelItem(i)->text(1).toStdString() == name) {
                codes.push_back(tree.topLevelItem(i)->text(0).toStdString());
                icons.push_back(hvguitest::shows_image(tree.topLevelItem(i)->icon(0), images[n]));
            }
        ++n;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"Y", "N", "F", "A"}));
    EXPECT_EQ(icons, std::vector<bool>(4, true));
}

TEST_F(PrayerList, ARepeatingScheduleShowsTheClockAndAnUrgentPrayerIsYellow) {
    HVDPrayer* urgent = add_prayer("Urgent");
    urgent->set_urgent(true);
    urgent->edit_schedule().set_urgency(7.0);
    HVDPrayer* weekly = add_prayer("Weekly");
    weekly->edit_schedule().repeat().set_type(HVDateRepeat::Weeks);
    HVTreeWidgetQt tree(nullptr);
    // The last two flags add the Base and Score columns, in that order, so the summary is in
    // column 2.
    ASSERT_EQ(HVDPrayerListQt::fill_prayer_tree(&tree, data.db(), -1, type->id(), false, false, false, false, false,
                                                true, true),
              HVErrC_ok);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // value(0) gives a null pointer when nothing was found, where indexing an empty list would not
    // be allowed.
    QTreeWidgetItem* row = tree.findItems("Urgent", Qt::MatchExactly, 2).value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0).toStdString(), "    7");
    // The yellow marks the Score cell alone; the Base cell beside it keeps no brush at all.
    EXPECT_EQ(row->background(1).color(), QColor(255, 255, 0));
    EXPECT_EQ(row->background(0).style(), Qt::NoBrush);
    QTreeWidgetItem* repeating = tree.findItems("Weekly", Qt::MatchExactly, 2).value(0);
    ASSERT_NE(repeating, nullptr);
    // A repeating schedule decides when the prayer is due, so both number cells are empty and show
    // the clock instead.
    for (int column : {0, 1}) {
        EXPECT_EQ(repeating->text(column), QString());
        EXPECT_TRUE(hvguitest::shows_image(repeating->icon(column), ":/LibGui/images/32/Clock.png"));
    }
}

TEST_F(PrayerList, TickModeShowsTheSelectionButtonsInsteadOfAdd) {
    add_prayer("Healing");
    HVDPrayerListQt* list = open(false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    QPushButton* add = plisttest::button_with_tip(list, "Add a new prayer.");
    QPushButton* pray = plisttest::button_with_tip(list, "Pray for the selected prayers.");
    QPushButton* review = plisttest::button_with_tip(list, "Review the selected prayers.");
    QPushButton* remove = plisttest::button_with_tip(list, "Delete the selected prayer.");
    // The buttons are found by their tooltips. All four have to exist before the visibility checks
    // use them.
    ASSERT_TRUE(add && pray && review && remove);
    EXPECT_TRUE(add->isVisibleTo(list));
    // With the terms joined by "or", a single visible button of the three is enough to fail.
    EXPECT_FALSE(pray->isVisibleTo(list) || review->isVisibleTo(list) || remove->isVisibleTo(list));
    // Tick mode goes on in column 0, the one with the empty heading, and the redraw that follows
    // swaps the buttons.
    list->prayer_list()->set_mode(1, 0);
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    EXPECT_FALSE(add->isVisibleTo(list));
    EXPECT_TRUE(pray->isVisibleTo(list) && review->isVisibleTo(list) && remove->isVisibleTo(list));
}

}  // namespace
