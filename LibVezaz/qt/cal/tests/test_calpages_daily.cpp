// The daily-values page: which targets it lists and ticks, and how Ok writes the
// "Daily" and "Day so far" categories back, only for the rows the user changed.
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibVezaz/qt/cal/hvcaltrackervalues.h"
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/qt/cal/tests/calpagestestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "tests/support/hometestsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include <memory>
#include <sstream>

using namespace calpages;

namespace {

// The value id given to targets that must stop being tracker values.
const int kCount = 140;

// A test sets up the targets, opens the page inside a container, changes ticks and presses a
// button of that container. The two lists are looked up by object name on each call, so they exist
// only once a page is open and follow the page opened last.
class CalPagesDaily : public PageTest {
protected:
    HVDCalDailyQt* open_page() { return host(new HVDCalDailyQt(nullptr), "Daily Record"); }
    HVSelectListQt* daily() { return m_container->findChild<HVSelectListQt*>("dailyList"); }
    HVSelectListQt* day() { return m_container->findChild<HVSelectListQt*>("dayList"); }
    HVDCalTarget* steps() { return target_of(hvcaltracker::kSteps, "Steps"); }
    // Counts exercise of every category.
    HVDCalTarget* steps_counting_all() {
        HVDCalTarget* target = steps();
        target->set_exercise(true);
        target->set_categories({});
        // The empty list means opposite things depending on this flag: with exclude mode off the
        // target counts every category, with it on the target counts none.
        target->set_exclude_mode(false);
        return target;
    }
    // Every target's categories, one line each.
    std::string all_categories() {
        // Comparing this text before and after shows a change to any target, not just to the one
        // under test. Null slots are skipped.
        std::string text;
        for (int i = 0; i < manager().target_count(); ++i)
            if (const HVDCalTarget* t = manager().target_at(i)) text += t->name() + " " + categories(t) + "\n";
        return text;
    }
};

TEST_F(CalPagesDaily, TheFormHasItsNamesTextsAndHeaders) {
    HVDCalDailyQt* page = open_page();
    EXPECT_EQ(page->objectName(), "HVDCalDailyQt");
    EXPECT_EQ(page->windowTitle(), "Form");
    EXPECT_EQ(m_container->windowTitle(), "Daily Record");
    // A second page is made outside the container, because a layout around the hosted one may give
    // it another size.
    HVDCalDailyQt sized(nullptr);
    EXPECT_EQ(sized.size(), QSize(421, 398));
    auto* frame = page->findChild<QFrame*>("mainFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    auto* label = page->findChild<HVLabelQt*>("dailyLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->text().toStdString(),
              "<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">Daily Values</span></p>"
              "<p>You can record values that are recorded at the end of each day (i.e. for fitness trackers).   "
              "Tick the values that you want to record each day.</p></body></html>");
    EXPECT_EQ(page->findChild<QLabel*>("dayLabel")->text(),
              "Tick these values if you want to update them during the day.");
    for (HVSelectListQt* list : {daily(), day()}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->headerItem()->text(0), "Include");
        EXPECT_EQ(list->headerItem()->text(1), "Value");
    }
    std::ostringstream out;
    page->dump(out, 0);
    EXPECT_EQ(out.str().rfind("DailyQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(CalPagesDaily, AVezazWithoutDailyTargetsListsNothingAndOkChangesNothing) {
    // The tracker values move to a plain count, and nothing counts the two categories.
    for (int i = 0; i < manager().target_count(); ++i) {
        // A target can get onto the page through its tracker value or because it counts one of the
        // two categories, so both ways are closed for each target here.
        HVDCalTarget* target = manager().target_at(i);
        if (target->applies_to(false, true, HVCalName_Daily) || target->applies_to(false, true, HVCalName_DaySoFar))
            target->set_exercise(false);
        if (hvcaltracker::is_tracker_value(target->value_id())) target->set_value_id(kCount);
    }
    const std::string before = all_categories();
    open_page();
    EXPECT_EQ(daily()->topLevelItemCount(), 0);
    EXPECT_EQ(day()->topLevelItemCount(), 0);
    press("Ok");
    // With no rows there is nothing the user could have changed, so Ok has nothing to write.
    EXPECT_EQ(all_categories(), before);
}

TEST_F(CalPagesDaily, AStepsTargetCountingEveryCategoryIsTickedInBothAndUntickingBothExcludesThem) {
    HVDCalTarget* target = steps_counting_all();
    open_page();
    // The rows are found by target id, and a negative row would mean that the target is not
    // listed.
    const int row = row_of(daily(), target->id());
    ASSERT_GE(row, 0);
    // Both lists show the target in the same row, which lets the test use one row number for the
    // two of them.
    EXPECT_EQ(row_of(day(), target->id()), row);
    EXPECT_EQ(daily()->topLevelItem(row)->text(1).toStdString(), target->name());
    EXPECT_TRUE(ticked(daily(), target->id()));
    EXPECT_TRUE(ticked(day(), target->id()));
    tick(daily(), row, false);
    tick(day(), row, false);
    press("Ok");
    // The leading minus marks exclude mode. A target that counted everything cannot simply lose
    // two names from an empty list, so it now excludes just these two and still counts "Walking".
    EXPECT_EQ(categories(target), "-[Daily][Day so far]");
    EXPECT_TRUE(target->applies_to(false, true, "Walking"));

    open_page();
    EXPECT_FALSE(ticked(daily(), target->id()));
    // Ticking Daily again lifts only that exclusion. The day list is left alone, so "Day so far"
    // stays excluded.
    tick(daily(), row_of(daily(), target->id()), true);
    press("Ok");
    EXPECT_TRUE(target->applies_to(false, true, HVCalName_Daily));
    EXPECT_FALSE(target->applies_to(false, true, HVCalName_DaySoFar));
    EXPECT_TRUE(target->applies_to(false, true, "Walking"));
}

TEST_F(CalPagesDaily, TickingATargetInBothListsMakesItCountBoth) {
    HVDCalTarget* sleep = target_of(hvcaltracker::kSleep, "Sleep");
    sleep->set_exercise(true);
    sleep->set_categories({});
    // An empty list in exclude mode counts nothing, so Sleep starts unticked in both lists.
    sleep->set_exclude_mode(true);
    ASSERT_FALSE(sleep->applies_to(false, true, HVCalName_Daily));
    open_page();
    const int row = row_of(daily(), sleep->id());
    ASSERT_GE(row, 0);
    EXPECT_FALSE(ticked(daily(), sleep->id()));
    tick(daily(), row, true);
    tick(day(), row, true);
    press("Ok");
    EXPECT_TRUE(sleep->applies_to(false, true, HVCalName_Daily));
    EXPECT_TRUE(sleep->applies_to(false, true, HVCalName_DaySoFar));
    // Ticking adds only the two categories. Just switching exclude mode off would have left the
    // list empty and made Sleep count "Walking" as well.
    EXPECT_FALSE(sleep->applies_to(false, true, "Walking"));
}

// The page draws itself again a moment after it opens and when it is
// refreshed: a tick the user changed stays for Ok, the others follow the
// targets as they are now.
TEST_F(CalPagesDaily, ARedrawKeepsTheChangedTicksAndShowsTheOthersAsTheTargetsAre) {
    HVDCalTarget* target = steps_counting_all();
    HVDCalTarget* sleep = target_of(hvcaltracker::kSleep, "Sleep");
    sleep->set_exercise(true);
    sleep->set_categories({});
    sleep->set_exclude_mode(true);
    open_page();
    // This is the only tick the user changes, so it is the only one that has to survive the redraw
    // and the only one that Ok may write.
    tick(daily(), row_of(daily(), sleep->id()), true);
    // Meanwhile Steps stops counting the day so far.
    target->change_category(HVCalName_DaySoFar, false);
    // The redraw reads the targets again. Had it forgotten the user's change, Sleep would go back
    // to unticked; had it kept the old ticks, Steps would still look ticked for the day so far.
    EXPECT_EQ(m_container->update_display_all(true), HVErrC_ok);
    EXPECT_TRUE(ticked(daily(), sleep->id()));
    EXPECT_FALSE(ticked(day(), sleep->id()));
    EXPECT_TRUE(ticked(daily(), target->id()));
    EXPECT_FALSE(ticked(day(), target->id()));
    press("Ok");
    EXPECT_TRUE(sleep->applies_to(false, true, HVCalName_Daily));
    // Rows are tracked separately in each list: the change to Sleep in the daily list does not
    // touch its "Day so far" category.
    EXPECT_FALSE(sleep->applies_to(false, true, HVCalName_DaySoFar));
    EXPECT_TRUE(target->applies_to(false, true, HVCalName_Daily));
    // The change made to Steps while the page was open has to outlast Ok, because the user never
    // touched that row.
    EXPECT_FALSE(target->applies_to(false, true, HVCalName_DaySoFar));
}

TEST_F(CalPagesDaily, CancelAndApplyWithoutOkChangeNothing) {
    HVDCalTarget* target = steps_counting_all();
    const std::string before = all_categories();
    HVDCalDailyQt* page = open_page();
    tick(daily(), row_of(daily(), target->id()), false);
    // Apply with false succeeds, as the 0 shows, but leaves the targets as they are even though a
    // tick was changed.
    EXPECT_EQ(page->apply(false), 0);
    EXPECT_EQ(all_categories(), before);
    press("Cancel");
    EXPECT_EQ(all_categories(), before);
}

TEST_F(CalPagesDaily, AStalePageKeepsTheCategoriesTheTrackerPageSetUp) {
    HVDCalTarget* target = steps();
    HVDCalTarget* sleep = target_of(hvcaltracker::kSleep, "Sleep");
    // Nothing counts the daily record yet, so switching the tracker on sets up Steps.
    for (int i = 0; i < manager().target_count(); ++i)
        if (manager().target_at(i)->applies_to(false, true, HVCalName_Daily)) manager().target_at(i)->set_exercise(false);
    // The loop may have switched exercise off for these two as well, and they need it on to count
    // any category.
    target->set_exercise(true);
    sleep->set_exercise(true);
    HVDCalDailyQt* stale = open_page();
    // The page has now drawn Steps as unticked. From here on its view is older than what the
    // tracker page is about to store.
    ASSERT_FALSE(ticked(daily(), target->id()));

    // The wizard applies its tracker page first.
    HVDTrackerQt tracker(nullptr);
    // This page is not hosted, so it has to be given the HVVezaz and drawn by hand before its
    // boxes are set; a later redraw could overwrite them.
    tracker.set_vezaz(&world.vezaz());
    tracker.update_display();
    tracker.findChild<QCheckBox*>("trackerCheckbox")->setChecked(true);
    tracker.findChild<QRadioButton*>("useDayRadio")->setChecked(true);
    tracker.findChild<QCheckBox*>("recordStepsCheckbox")->setChecked(true);
    ASSERT_EQ(tracker.apply(true), 0);
    ASSERT_TRUE(target->applies_to(false, true, HVCalName_Daily));

    // The stale page still shows Steps unticked; the user ticks only Sleep.
    tick(daily(), row_of(daily(), sleep->id()), true);
    // Only the changed row, Sleep, is written. If Ok wrote every row as drawn, the old unticked
    // state of Steps would undo what the tracker page has just set up.
    EXPECT_EQ(stale->apply(true), 0);
    EXPECT_TRUE(target->applies_to(false, true, HVCalName_Daily));
    EXPECT_TRUE(target->applies_to(false, true, HVCalName_DaySoFar));
    EXPECT_TRUE(sleep->applies_to(false, true, HVCalName_Daily));
}

TEST_F(CalPagesDaily, ATargetHeldByAnOpenEditIsLeftAlone) {
    HVDCalTarget* target = steps_counting_all();
    // An open edit locks the target. The page still lists it and lets its tick change, but Ok has
    // to pass it over without an error, or it would alter a record that is being edited.
    ASSERT_EQ(target->begin_edit(7, false), 0);
    ASSERT_TRUE(target->is_locked());
    const std::string before = categories(target);
    open_page();
    tick(daily(), row_of(daily(), target->id()), false);
    press("Ok");
    EXPECT_EQ(categories(target), before);
    // The edit was begun by the test, so the test also has to end it and release the lock.
    EXPECT_EQ(target->cancel_edit(), 0);
}

TEST_F(CalPagesDaily, TheChangedCategoriesReachTheFileWithTheNextSave) {
    const std::string file = hvtest::fresh_dir("CalPagesDaily.Save") + "/calorie.hvprayer";
    const std::string companion = companion_file_path(file);
    // The companion file's folder is cleared as well, so that nothing left by an earlier run is
    // found when the new file is created.
    QDir(QString::fromStdString(companion.substr(0, companion.rfind('/')))).removeRecursively();
    auto vezaz = std::make_unique<HVVezaz>(HVVezaz_AppType);
    ASSERT_EQ(vezaz->create(file, false), 0);
    HVDCalTarget* target = vezaz->cal_mgr()->target_for_value(hvcaltracker::kSteps);
    ASSERT_NE(target, nullptr);
    // The test proves something only if Steps does not count the daily record to begin with.
    ASSERT_FALSE(target->applies_to(false, true, HVCalName_Daily));
    // The id is kept because the pointer dies with the first HVVezaz, and the target has to be
    // found again in the second.
    const int id = target->id();

    auto* page = host(new HVDCalDailyQt(nullptr), "Daily Record");
    // The page has to be switched to the HVVezaz made here and drawn again before its rows are
    // looked up, so that they stand for the targets of this file.
    page->set_vezaz(vezaz.get());
    m_container->update_display();
    tick(daily(), row_of(daily(), id), true);
    press("Ok");
    // Ok changes the targets in memory only; this call is what writes them to the file.
    ASSERT_EQ(vezaz->save_changes("Daily Record"), 0);

    // The assignment destroys the first HVVezaz, so what is checked below can only have come from
    // the file.
    vezaz = std::make_unique<HVVezaz>(HVVezaz_AppType);
    ASSERT_EQ(vezaz->open(file, false, std::string(), true, true, true), 0);
    HVDCalTarget* read = vezaz->cal_mgr()->find_target(id);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->applies_to(false, true, HVCalName_Daily));
    EXPECT_FALSE(read->applies_to(false, true, HVCalName_DaySoFar));
    vezaz.reset();
}

}  // namespace
