// The fitness-tracker page: its form, how the toggles normalise the settings and
// show the groups, the energy formula, and the target set-up when Ok switches
// the tracker on.
#include "LibVezaz/qt/cal/hvcaltrackervalues.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/qt/cal/tests/calpagestestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <sstream>

using namespace calpages;

namespace {


// Drives the tracker page inside its host container and compares three places: the page's working
// copy, the widgets, and the tracker and targets held by the manager. A test first writes its
// starting state into the manager, then opens the page, then clicks widgets found by object name.
// Clicks on most boxes and radios pass into the working copy at once and decide which groups show.
// Ok carries the result into the manager and may set up targets, while Cancel leaves the manager
// as it was. Tests that go through several rounds therefore store their state and open a new page
// each time.
class CalPagesTracker : public PageTest {
protected:
    // Has to run before copy(), which dereferences m_page, and each call points m_page at the
    // newly hosted page.
    HVDTrackerQt* open_page() { return m_page = host(new HVDTrackerQt(nullptr), "Tracker"); }
    QCheckBox* box(const char* name) { return m_container->findChild<QCheckBox*>(name); }
    QRadioButton* radio(const char* name) { return m_container->findChild<QRadioButton*>(name); }
    // Reads the group's own hidden flag and not its visibility on screen, so a group that is
    // scrolled out of view or sits in a container not yet on screen still counts as shown.
    bool shown(const char* group) { return !m_container->findChild<QGroupBox*>(group)->isHidden(); }
    std::string formula() { return m_container->findChild<QLabel*>("totalLabel")->text().toStdString(); }
    const HVDTracker& copy() { return m_page->working_copy(); }
    // A tracker worn all day that records every value, with the given energy mode.
    void store_full_tracker(int mode) {
        // Writes straight into the manager's tracker with no page involved, so the tests call this
        // before open_page.
        HVDTracker& t = manager().edit_tracker();
        t.set_use_tracker(true);
        t.set_all_day(true);
        // The list holds pointers to member functions, and the loop calls each one on t with true.
        // They must share one signature, or the type of the list cannot be deduced.
        for (auto set : {&HVDTracker::set_record_steps, &HVDTracker::set_record_total, &HVDTracker::set_record_active,
                         &HVDTracker::set_record_sleep, &HVDTracker::set_record_hr, &HVDTracker::set_record_floors,
                         &HVDTracker::set_record_active_time, &HVDTracker::set_record_vo2max,
                         &HVDTracker::set_record_blood_ox})
            (t.*set)(true);
        // Mode 1 adds energy from exercise to calculated resting energy, mode 2 takes the active
        // part from the tracker, and mode 3 takes both parts from it. Modes 2 and 3 need the
        // matching record flag, which is why every flag is set above.
        t.set_calc_mode(mode);
    }
    // No target counts the daily record: the set-up has work to do.
    void stop_counting_daily() {
        // Switches off the exercise flag of every target that would count the daily record.
        // Without this a target that already counts it would make the set-up skip its work.
        for (int i = 0; i < manager().target_count(); ++i)
            if (HVDCalTarget* t = manager().target_at(i))
                if (t->applies_to(false, true, HVCalName_Daily)) t->set_exercise(false);
        // Comes after the loop, which may just have switched these two off. Both end up as
        // exercise targets again, and the tests then fetch them by value with target_for_value.
        for (int value : {hvcaltracker::kSteps, hvcaltracker::kSleep}) target_of(value, "Tracked")->set_exercise(true);
    }
    // A text snapshot with one line per target: name, exercise flag and categories. Comparing two
    // snapshots shows whether any target changed in one of these, including targets the test does
    // not name.
    std::string all_categories() {
        std::string text;
        for (int i = 0; i < manager().target_count(); ++i)
            if (const HVDCalTarget* t = manager().target_at(i))
                text += t->name() + " " + std::to_string(t->is_exercise()) + categories(t) + "\n";
        return text;
    }
    // Null until open_page. No test reads it after pressing Ok or Cancel; they ask the manager or
    // open a new page.
    HVDTrackerQt* m_page = nullptr;
};

TEST_F(CalPagesTracker, TheFormHasItsNamesTitlesAndTexts) {
    HVDTrackerQt* page = open_page();
    EXPECT_EQ(page->objectName(), "HVDTrackerQt");
    EXPECT_EQ(page->windowTitle(), "Form");
    // A bare page outside the container, so that the size read is the form's own and not one given
    // by a host layout.
    HVDTrackerQt sized(nullptr);
    EXPECT_EQ(sized.size(), QSize(400, 717));
    EXPECT_EQ(page->findChild<QScrollArea*>("scrollArea")->styleSheet(), "background: white;");
    EXPECT_NE(page->findChild<QWidget*>("scrollAreaWidgetContents"), nullptr);
    const std::vector<std::pair<const char*, const char*>> groups = {
        {"trackerGroup", "Fitness Tracker Details"}, {"useGroup", "How I Use The Tracker"},
        {"recordGroup", "What My Tracker Records"},  {"totalGroup", "How I Record Total Energy"},
        {"activeGroup", "How I Record Active Energy"}};
    for (const auto& g : groups) EXPECT_EQ(page->findChild<QGroupBox*>(g.first)->title(), g.second) << g.first;
    // Check boxes and radios share the base class QAbstractButton, so one table covers both. The
    // lookup goes by object name because the text is not unique: two radios read "From Tracker".
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"trackerCheckbox", "I use a fitness tracker."},
        {"useExerciseRadio", "Just during exercise"},
        {"useDayRadio", "All day"},
        {"recordStepsCheckbox", "Steps"},
        {"recordActiveCheckbox", "Active Energy For Day"},
        {"recordTotalCheckbox", "Total Energy For Day"},
        {"recordSleepCheckbox", "Sleep"},
        {"recordHeartrateCheckbox", "Resting Heartrate"},
        {"recordFloorsCheckbox", "Floors Climbed"},
        {"recordATimeCheckbox", "Active Time"},
        {"recordVO2Max", "VO2 Max"},
        {"recordBloodOX", "Blood Oxygenation"},
        {"totalTrackerRadio", "From Tracker"},
        {"totalHarvoltRadio", "Calculated by Harvolt Nibbla"},
        {"activeTrackerRadio", "From Tracker"},
        {"activeExerciseRadio", "Total Energy from Exercise"}};
    for (const auto& b : buttons) EXPECT_EQ(page->findChild<QAbstractButton*>(b.first)->text(), b.second) << b.first;
    EXPECT_EQ(page->findChild<QLabel*>("nameLabel")->text(), "Tracker Name");
    EXPECT_NE(page->findChild<HVLineEditQt*>("nameField"), nullptr);
    EXPECT_TRUE(page->findChild<QLabel*>("totalLabel")->wordWrap());
    // A fresh tracker: off, so only the first group shows.
    EXPECT_FALSE(box("trackerCheckbox")->isChecked());
    for (const char* g : {"useGroup", "recordGroup", "totalGroup", "activeGroup"}) EXPECT_FALSE(shown(g)) << g;
    std::ostringstream out;
    page->dump(out, 0);
    // rfind with position 0 can match only at the start, so this checks that the dump begins with
    // the text.
    EXPECT_EQ(out.str().rfind("TrackerQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(CalPagesTracker, UntickingTheTrackerClearsAllDayAndEveryRecordFlagAndHidesTheGroups) {
    store_full_tracker(3);
    open_page();
    // activeGroup is left out because in mode 3 the total comes from the tracker and that group is
    // hidden from the start.
    for (const char* g : {"useGroup", "recordGroup", "totalGroup"}) EXPECT_TRUE(shown(g)) << g;
    click_box(box("trackerCheckbox"));
    EXPECT_FALSE(copy().use_tracker());
    EXPECT_FALSE(copy().is_all_day());
    EXPECT_FALSE(copy().record_steps());
    EXPECT_FALSE(copy().record_vo2max());
    EXPECT_FALSE(copy().record_blood_ox());
    // Falls from 3 to 1, since a tracker that is off records no total for mode 3 to use.
    EXPECT_EQ(copy().calc_mode(), 1);
    for (const char* g : {"useGroup", "recordGroup", "totalGroup", "activeGroup"}) EXPECT_FALSE(shown(g)) << g;
    EXPECT_FALSE(box("recordStepsCheckbox")->isChecked());
}

TEST_F(CalPagesTracker, JustDuringExerciseUnticksEveryRecordBoxAndAllDayDoesNotBringThemBack) {
    store_full_tracker(1);
    open_page();
    click_box(radio("useExerciseRadio"));
    EXPECT_FALSE(copy().is_all_day());
    EXPECT_FALSE(shown("recordGroup"));
    // Going back to all day shows the group again, but the flags cleared by the previous click
    // stay cleared. The user has to tick them anew.
    click_box(radio("useDayRadio"));
    EXPECT_TRUE(copy().is_all_day());
    EXPECT_TRUE(shown("recordGroup"));
    // Walks the boxes through their group instead of by name, so a box added to the group later is
    // checked as well.
    for (QCheckBox* b : m_container->findChild<QGroupBox*>("recordGroup")->findChildren<QCheckBox*>())
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(copy().record_steps());
    EXPECT_FALSE(copy().record_total());
}

TEST_F(CalPagesTracker, TheEnergyChoicesFollowWhatIsRecorded) {
    // Unticking total energy hides both groups and takes the tracker mode back to 1.
    store_full_tracker(3);
    open_page();
    EXPECT_TRUE(radio("totalTrackerRadio")->isChecked());
    EXPECT_FALSE(shown("activeGroup")) << "total energy from the tracker";
    // Mode 3 depends on recorded total energy. Without it there is no choice left to offer, so the
    // mode becomes 1 and both energy groups go.
    click_box(box("recordTotalCheckbox"));
    EXPECT_FALSE(shown("totalGroup"));
    EXPECT_FALSE(shown("activeGroup"));
    EXPECT_EQ(copy().calc_mode(), 1);
    // The radio follows the mode even while its group is hidden, so it is right when the group
    // shows again.
    EXPECT_TRUE(radio("totalHarvoltRadio")->isChecked());
    press("Cancel");

    // Cancel left mode 3 in the manager, so the second round stores its own start. In mode 2 the
    // total is calculated, which is why activeGroup shows here and not in the first round.
    store_full_tracker(2);
    open_page();
    EXPECT_TRUE(shown("activeGroup"));
    EXPECT_TRUE(radio("activeTrackerRadio")->isChecked());
    // Mode 2 needs recorded active energy, so this click takes it to 1, and the active radio moves
    // to exercise with it.
    click_box(box("recordActiveCheckbox"));
    EXPECT_EQ(copy().calc_mode(), 1);
    EXPECT_FALSE(shown("activeGroup"));
    EXPECT_TRUE(radio("activeExerciseRadio")->isChecked());
    press("Cancel");

    // Unticking active energy leaves total energy from the tracker as it is.
    store_full_tracker(3);
    open_page();
    click_box(box("recordActiveCheckbox"));
    EXPECT_EQ(copy().calc_mode(), 3);
    EXPECT_TRUE(shown("totalGroup"));
}

TEST_F(CalPagesTracker, ChoosingTheRadiosSetsTheModeAndTheFormula) {
    store_full_tracker(1);
    open_page();
    // The tracker has no name yet. A part taken from it is then called "tracker" in the formula,
    // as the next click shows, and by its name once the copy has one.
    EXPECT_EQ(formula(), "Total Energy =\nActive Energy (from Exercise) +\nResting Energy (from Harvolt Nibbla).");
    click_box(radio("activeTrackerRadio"));
    EXPECT_EQ(copy().calc_mode(), 2);
    EXPECT_EQ(formula(), "Total Energy =\nActive Energy (from tracker) +\nResting Energy (from Harvolt Nibbla).");
    // Typing alone changes only the field. The next handled toggle reads the whole form, so the
    // name arrives in the copy together with mode 3.
    type_into(m_container->findChild<HVLineEditQt*>("nameField"), "Band");
    EXPECT_EQ(copy().name(), "") << "the name enters the copy at the next toggle";
    click_box(radio("totalTrackerRadio"));
    EXPECT_EQ(copy().calc_mode(), 3);
    EXPECT_EQ(copy().name(), "Band");
    EXPECT_FALSE(shown("activeGroup"));
    EXPECT_EQ(formula(), "Total Energy =\nActive Energy (from Band) +\nResting Energy (from Band).");
    // The mode goes from 3 to 1 and not back to 2, so the earlier choice of active energy from the
    // tracker is not remembered.
    click_box(radio("totalHarvoltRadio"));
    // With the total from the tracker the hidden active group showed exercise.
    EXPECT_EQ(copy().calc_mode(), 1);
}

TEST_F(CalPagesTracker, VO2MaxAndBloodOxygenationNeitherRedrawNorScrollButAreStored) {
    manager().edit_tracker().set_use_tracker(true);
    manager().edit_tracker().set_all_day(true);
    open_page();
    // The typed name serves as a probe: a handled toggle would carry it into the copy, so a name
    // that is still empty after the two clicks shows that neither was handled.
    type_into(m_container->findChild<HVLineEditQt*>("nameField"), "Band");
    QScrollBar* bar = m_container->findChild<QScrollArea*>("scrollArea")->verticalScrollBar();
    const int scrolled = bar->value();
    click_box(box("recordVO2Max"));
    click_box(box("recordBloodOX"));
    EXPECT_EQ(copy().name(), "") << "no handled toggle";
    EXPECT_EQ(bar->value(), scrolled);
    // Ok reads the form itself, so the two quiet boxes and the name are stored although no toggle
    // had passed them on.
    press("Ok");
    EXPECT_TRUE(manager().tracker().record_vo2max());
    EXPECT_TRUE(manager().tracker().record_blood_ox());
    EXPECT_EQ(manager().tracker().name(), "Band");
}

// The page draws itself again a moment after it opens and when it is
// refreshed: the name and the boxes that wait for the next apply stay, and Ok
// stores them.
TEST_F(CalPagesTracker, ARedrawKeepsTheNameAndTheQuietBoxesForOk) {
    manager().edit_tracker().set_use_tracker(true);
    manager().edit_tracker().set_all_day(true);
    open_page();
    type_into(m_container->findChild<HVLineEditQt*>("nameField"), "Band");
    click_box(box("recordVO2Max"));
    // At this moment the name and the VO2 box exist only in the widgets. A redraw that filled the
    // form from the working copy alone would wipe them, and the Ok below would store the old
    // values.
    EXPECT_EQ(m_container->update_display_all(true), HVErrC_ok);
    EXPECT_EQ(m_container->findChild<HVLineEditQt*>("nameField")->text(), "Band");
    EXPECT_TRUE(box("recordVO2Max")->isChecked());
    // Guards the other direction: the redraw must keep the box nobody ticked unticked.
    EXPECT_FALSE(box("recordBloodOX")->isChecked());
    press("Ok");
    EXPECT_EQ(manager().tracker().name(), "Band");
    EXPECT_TRUE(manager().tracker().record_vo2max());
    EXPECT_FALSE(manager().tracker().record_blood_ox());
}

TEST_F(CalPagesTracker, SwitchingOnWithADailyTargetPresentChangesNoTarget) {
    target_of(hvcaltracker::kSteps, "Steps")->set_exercise(true);
    // A target without categories counts every exercise, the daily record too.
    HVDCalTarget* all = target_of(hvcaltracker::kSleep, "Sleep");
    all->set_exercise(true);
    all->set_categories({});
    all->set_exclude_mode(false);
    // Taken after both targets are prepared and before the page opens, so any difference at the
    // end comes from the page.
    const std::string before = all_categories();
    open_page();
    click_box(box("trackerCheckbox"));
    click_box(radio("useDayRadio"));
    click_box(box("recordStepsCheckbox"));
    press("Ok");
    EXPECT_TRUE(manager().tracker().use_tracker());
    EXPECT_TRUE(manager().tracker().record_steps());
    EXPECT_EQ(all_categories(), before);
}

TEST_F(CalPagesTracker, SwitchingOnWithStepsRecordedSetsUpTheStepsTargetOnce) {
    stop_counting_daily();
    // The pointers are kept across Ok, and the checks below rely on the set-up changing these same
    // objects in place.
    HVDCalTarget* steps = manager().target_for_value(hvcaltracker::kSteps);
    HVDCalTarget* sleep = manager().target_for_value(hvcaltracker::kSleep);
    const std::string stepsStamp = steps->modify_location();
    const std::string sleepStamp = sleep->modify_location();
    open_page();
    click_box(box("trackerCheckbox"));
    click_box(radio("useDayRadio"));
    click_box(box("recordStepsCheckbox"));
    press("Ok");
    // Marked, so that the next save writes the changed target.
    EXPECT_NE(steps->modify_location(), stepsStamp);
    EXPECT_EQ(sleep->modify_location(), sleepStamp);
    // The set-up adds both categories, the full daily record and the day so far.
    EXPECT_TRUE(steps->applies_to(false, true, HVCalName_Daily));
    EXPECT_TRUE(steps->applies_to(false, true, HVCalName_DaySoFar));
    EXPECT_FALSE(sleep->applies_to(false, true, HVCalName_Daily)) << "sleep is not recorded";

    // Again while on: no set-up.
    steps->exclude_category(HVCalName_Daily);
    const std::string before = all_categories();
    open_page();
    // The tracker was already on when this page opened. Ticking another value stores the flag but
    // does not count as switching on, so the targets stay as they are.
    click_box(box("recordSleepCheckbox"));
    press("Ok");
    EXPECT_TRUE(manager().tracker().record_sleep());
    EXPECT_EQ(all_categories(), before);
}

TEST_F(CalPagesTracker, TheSetUpLeavesATargetHeldByAnOpenEditAlone) {
    stop_counting_daily();
    HVDCalTarget* steps = manager().target_for_value(hvcaltracker::kSteps);
    // Holds the steps target in an open edit, 0 meaning that the edit was granted. The set-up must
    // then pass it by.
    ASSERT_EQ(steps->begin_edit(7, false), 0);
    const std::string before = categories(steps);
    open_page();
    click_box(box("trackerCheckbox"));
    click_box(radio("useDayRadio"));
    click_box(box("recordStepsCheckbox"));
    press("Ok");
    EXPECT_EQ(categories(steps), before);
    // The skipped target does not stop Ok: the tracker itself is still switched on.
    EXPECT_TRUE(manager().tracker().use_tracker());
    // Ends the edit begun above. The 0 shows that it was still open after Ok.
    EXPECT_EQ(steps->cancel_edit(), 0);
}

TEST_F(CalPagesTracker, ApplyWithoutOkAndCancelStoreNothing) {
    HVDTrackerQt* page = open_page();
    click_box(box("trackerCheckbox"));
    // Passing false carries the form into the working copy and no further, so copy and manager
    // differ until Ok or Cancel.
    EXPECT_EQ(page->apply(false), 0);
    EXPECT_TRUE(copy().use_tracker());
    EXPECT_FALSE(manager().tracker().use_tracker());
    press("Cancel");
    EXPECT_FALSE(manager().tracker().use_tracker());
}

}  // namespace
