// Every window the program opens on a small file, as a screen reader meets
// it: each push button, tick, field and chooser has a name of its own (not
// its window's title) and a tick says it is one.
#include "AppHarvoltPrayer/tests/mainroadtestsupport.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdgroupviewqt.h"
#include "LibVezaz/qt/hvdpersonviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture holding a started program whose file has one person, one group and one prayer tied
// together. The pointers stay null until SetUp fills them, and a fatal failure in SetUp makes
// gtest skip the test body, so the body uses them without checking again.
class ProgramNames : public ::testing::Test {
protected:
    // The program has to start first, since the window, its database and the prayer all come from
    // it. The rest links the records: Anna joins the group and Healing is prayed for her.
    void SetUp() override {
        std::vector<QString> modals;
        ASSERT_TRUE(program.start_on(roadtest::make_prayer_file(hvtest::fresh_dir("mainroadnamesfile"), {"Healing"}), modals));
        window = program.window();
        HVPersonMgr& people = *window->database()->person_mgr();
        ASSERT_EQ(people.new_person(person, "Anna Smith"), HVErrC_ok);
        ASSERT_NE(person, nullptr);
        person->set_email("anna@example.org");
        ASSERT_EQ(people.new_group(group), HVErrC_ok);
        ASSERT_NE(group, nullptr);
        group->set_summary("Home group");
        person->add_group(group->id());
        prayer = mainroad::prayer_named(program.prayers(), "Healing");
        ASSERT_NE(prayer, nullptr);
        prayer->set_person_id(person->id());
        // A reminder due brings up the notification bar with its buttons.
        program.prayers().type_at(0)->set_reminder(HVDuration::from_seconds(0));
        // The records above were changed directly in the data, so the window is told to redraw
        // before its controls are read.
        ASSERT_EQ(window->update_display(), HVErrC_ok);
    }

    // The faults of the window's controls with the top page open, the page
    // named in front of each.
    void expect_named(const char* page) {
        // Gathers every fault before comparing with an empty list, so one failure prints them all.
        // The inner parentheses make a std::string first; two bare character pointers could not be
        // added.
        std::vector<std::string> faults;
        for (const std::string& fault : hvguitest::control_faults(window)) faults.push_back(page + (": " + fault));
        EXPECT_EQ(faults, std::vector<std::string>{});
    }

    // Waits until the top dialog's current page is a Page. The cast gives null for another kind of
    // page, so one left open by an earlier step does not count.
    template <class Page>
    bool page_shows() const {
        return QTest::qWaitFor(
            [this] {
                auto* dialog = mainroad::wait_for_top<HVDEntryViewDlgQt>(window);
                return dialog != nullptr && dynamic_cast<Page*>(dialog->entry_view()->current_page()) != nullptr;
            },
            mainroad::kWaitMs);
    }

    // Members are destroyed in reverse order, so the settings outlive the program that runs under
    // them.
    hvguitest::WindowSettings settings{"mainroadnames"};
    roadtest::Program program;
    PrayerMainQt* window = nullptr;
    HVDPerson* person = nullptr;
    HVDGroup* group = nullptr;
    HVDPrayer* prayer = nullptr;
};

TEST_F(ProgramNames, EveryControlOfEveryWindowHasItsOwnName) {
    expect_named("main window");

    HVIdList ids;
    ids.add_unique(HVId(prayer->id(), -1, -1));
    ASSERT_EQ(HVDEntryViewDlgQt::view_entries(window->database(), ids, 0, true, HVSlotQt(), window), HVErrC_ok);
    // Fatal on purpose: if the page never came up, the next line would read the controls of
    // whatever was showing before and report them under the wrong name.
    ASSERT_TRUE(page_shows<HVDPrayerViewQt>());
    expect_named("prayer view");

    ASSERT_EQ(HVDEntryViewDlgQt::view_entry(window->database(), HVId(person->id(), -1, -1), true, HVSlotQt(), window),
              HVErrC_ok);
    ASSERT_TRUE(page_shows<HVDPersonViewQt>());
    expect_named("person page");

    ASSERT_EQ(HVDEntryViewDlgQt::view_entry(window->database(), HVId(group->id(), -1, -1), true, HVSlotQt(), window),
              HVErrC_ok);
    ASSERT_TRUE(page_shows<HVDGroupViewQt>());
    expect_named("group page");

    std::vector<int> chosen{person->id()};
    ASSERT_EQ(HVDPrayerEmailQt::open(window->database(), "Home group", "Healing", &chosen, HVSlotQt(), window),
              HVErrC_ok);
    HVDPrayerEmailQt* chooser = mainroad::wait_for_top<HVDPrayerEmailQt>(window);
    ASSERT_NE(chooser, nullptr);
    expect_named("e-mail chooser");
    // The chooser's ticks are drawn as icons: each row says whether it is ticked.
    HVSelectListQt* list = chooser->email_list();
    ASSERT_GE(list->topLevelItemCount(), 1);
    QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(list)->tableInterface();
    ASSERT_NE(cells, nullptr);
    // Row 0 in the mode column is the tick of the first person listed.
    QAccessibleInterface* tick = cells->cellAt(0, list->mode_column());
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->text(QAccessible::Description).toStdString(), "Ticked");
    const int column = list->mode_column();
    // The middle of the first row's tick, in viewport coordinates: a column starting at 40 and 20
    // wide gives x = 50. The click therefore goes to the viewport, not to the list itself.
    const QPoint onTick(list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2,
                        list->visualItemRect(list->topLevelItem(0)).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onTick);
    // The cell is asked for again after the click, so the description is read from the list as it
    // now stands.
    tick = cells->cellAt(0, list->mode_column());
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->text(QAccessible::Description).toStdString(), "Not ticked");
    chooser->close();
}

}  // namespace
