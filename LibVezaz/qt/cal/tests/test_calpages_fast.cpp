// The fasting page: the check box that turns fasting on and off, the fast days
// in the user's week order, the energy limit in the Energy target's unit, and
// what Ok and Cancel store.
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibVezaz/qt/cal/hvdcalfastqt.h"
#include "LibVezaz/qt/cal/tests/calpagestestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>

#include <sstream>

using namespace calpages;

namespace {

// The value id under which the Energy target is added and looked up.
const int kEnergy = 0;

// The page edits a working copy of the fasting settings, and Ok puts it into the manager. Tests
// therefore compare what the widgets show with stored(), and set up the starting state through
// edit_fast() before the page opens.
class CalPagesFast : public PageTest {
protected:
    // The first day of the week is 1 for Monday or 0 for Sunday. The names always start with
    // Sunday, so a day's id is its place in them: 0 is Sunday and 6 is Saturday.
    explicit CalPagesFast(int firstDay = 1, const std::vector<std::string>& days = english_days())
        : PageTest(firstDay, days) {}
    HVDCalFastQt* open_page() { return host(new HVDCalFastQt(nullptr), "Fasting"); }
    // An Energy target shown in the unit given by name.
    HVDCalTarget* add_energy(const char* unit) {
        EXPECT_EQ(manager().add_default_target("Energy", true, kEnergy, HVUnits::unit_from_name(unit), std::string(),
                                               false),
                  0);
        // The target is looked up again because the call above returns only a code.
        return manager().target_for_value(kEnergy);
    }
    QCheckBox* box(const char* name) { return m_container->findChild<QCheckBox*>(name); }
    HVSelectListQt* days() { return m_container->findChild<HVSelectListQt*>("daysList"); }
    HVLineEditQt* energy_field() { return m_container->findChild<HVLineEditQt*>("energyField"); }
    HVComboBoxQt* units() { return m_container->findChild<HVComboBoxQt*>("unitsCombo"); }
    // The ids come in the order of the rows, not sorted: in a week that starts on Monday, Sunday's
    // 0 comes last.
    std::vector<int> ticked_days() {
        std::vector<int> ids;
        for (int row = 0; row < days()->topLevelItemCount(); ++row) {
            const int id = days()->item_id(days()->topLevelItem(row)).m_id;
            if (ticked(days(), id)) ids.push_back(id);
        }
        return ids;
    }
    // A reference to the manager's own settings, so each call shows what is stored at that moment
    // and not what the page has pending.
    const HVDCalFast& stored() { return manager().fast(); }
};

// The week order is set when the fixture is built, before a test body runs, so a week starting on
// Sunday needs a fixture of its own.
class CalPagesFastSunday : public CalPagesFast {
protected:
    CalPagesFastSunday()
        : CalPagesFast(0, {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"}) {
        // The user chose the names of their own language.
        m_locale.locale().set_uses_default_names(false);
    }
};

TEST_F(CalPagesFast, TheFormHasItsNamesAndTexts) {
    HVDCalFastQt* page = open_page();
    EXPECT_EQ(page->objectName(), "HVDCalFastQt");
    EXPECT_EQ(page->windowTitle(), "Form");
    HVDCalFastQt sized(nullptr);
    EXPECT_EQ(sized.size(), QSize(400, 406));
    EXPECT_EQ(page->findChild<QFrame*>("mainFrame")->styleSheet(), "background: white;");
    EXPECT_EQ(box("fastCheckbox")->text(), "Do you use fasting on set days");
    EXPECT_EQ(days()->headerItem()->text(0), "");
    EXPECT_EQ(days()->headerItem()->text(1), "Fast on these days");
    EXPECT_EQ(page->findChild<QLabel*>("energyLabel")->text(), "Maximum energy intake");
    EXPECT_EQ(units()->minimumWidth(), 120);
    EXPECT_EQ(box("remindCheckbox")->text(), "Remind me each week to set fasting days.");
    std::ostringstream out;
    page->dump(out, 0);
    EXPECT_EQ(out.str().rfind("HVDCalFastQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(CalPagesFast, CheckingTheBoxTicksMondayAndThursdayWithTheLimitForTheSex) {
    struct Case {
        bool male;
        const char* unit;
        const char* shown;
        double kilojoules;
    } cases[] = {{true, "kj", "2,511.48", 2511.48}, {false, "kj", "2,092.9", 2092.9}, {true, "cal", "600", 2511.48}};
    // The limit is 600 cal for a man and 500 cal otherwise, at 4.1858 kilojoules each: 600 *
    // 4.1858 = 2511.48 and 500 * 4.1858 = 2092.9. The third case shows 600 in the field but still
    // stores 2511.48, as the settings hold kilojoules whatever unit is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        manager().set_male(c.male);
        HVDCalTarget* energy = add_energy(c.unit);
        // The Energy target of the round before is still in the manager, so its unit is set
        // outright and does not depend on how adding it a second time is handled.
        energy->set_units(HVUnits::unit_from_name(c.unit));
        open_page();
        EXPECT_FALSE(box("fastCheckbox")->isChecked());
        // The days are listed only while the box is checked, so an unchecked page has no rows at
        // all.
        EXPECT_EQ(days()->topLevelItemCount(), 0);
        click_box(box("fastCheckbox"));
        EXPECT_EQ(ticked_days(), (std::vector<int>{1, 4}));
        EXPECT_EQ(energy_field()->text().toStdString(), c.shown);
        EXPECT_EQ(units()->current_id().m_id, energy->units());
        EXPECT_TRUE(energy_field()->isEnabled());
        press("Ok");
        EXPECT_EQ(stored().days(), (std::vector<int>{1, 4}));
        EXPECT_NEAR(stored().energy(), c.kilojoules, 1e-6);
        // Back to fresh settings, or the next round would open with the box already checked and
        // the click would turn fasting off.
        manager().edit_fast() = HVDCalFast();
    }
}

TEST_F(CalPagesFast, UncheckingClearsTheDaysAndTheFieldAndStoresNoLimit) {
    add_energy("kj");
    manager().edit_fast().set_enabled(true, false);
    open_page();
    EXPECT_TRUE(box("fastCheckbox")->isChecked());
    EXPECT_EQ(days()->topLevelItemCount(), 7);
    click_box(box("fastCheckbox"));
    EXPECT_EQ(days()->topLevelItemCount(), 0);
    EXPECT_EQ(energy_field()->text(), "");
    press("Ok");
    EXPECT_TRUE(stored().days().empty());
    // Here -1 stands for no limit. It differs from the 0 that settings hold when nothing was ever
    // stored.
    EXPECT_EQ(stored().energy(), -1);
}

TEST_F(CalPagesFast, TheWeekStartsOnMondayOrSundayAsTheUserHasIt) {
    add_energy("kj");
    manager().edit_fast().set_days({0, 6});
    open_page();
    EXPECT_EQ(row_texts(days()), (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                                           "Saturday", "Sunday"}));
    // Stored in list order: from the first day of the week.
    press("Ok");
    // The days went in as 0, 6 and come back as 6, 0, because Ok collects them from the rows and
    // Saturday stands above Sunday. Code that reads the days cannot count on ascending ids.
    EXPECT_EQ(stored().days(), (std::vector<int>{6, 0}));
}

TEST_F(CalPagesFastSunday, TheWeekStartsOnSundayInTheUsersDayNames) {
    add_energy("kj");
    manager().edit_fast().set_days({3});
    open_page();
    EXPECT_EQ(row_texts(days()), (std::vector<std::string>{"dimanche", "lundi", "mardi", "mercredi", "jeudi",
                                                           "vendredi", "samedi"}));
    EXPECT_EQ(ticked_days(), (std::vector<int>{3}));
    // Row 0 is Sunday here, so this adds id 0; in a week starting on Monday the same row would be
    // id 1.
    tick(days(), 0, true);
    press("Ok");
    EXPECT_EQ(stored().days(), (std::vector<int>{0, 3}));
}

TEST_F(CalPagesFast, TypedLimitsAreReadInTheChosenUnit) {
    add_energy("kj");
    struct Case {
        const char* typed;
        double kilojoules;
    } cases[] = {{"2000", 2000}, {"500 cal", 500 * 4.1858}, {"1,500", 1500}, {"lots", 0}, {"", -1}};
    // A bare number takes the unit chosen in the combo, and a unit typed after it wins: "500 cal"
    // gives 2092.9 although kj is chosen. The comma only groups digits, text without a number
    // reads as 0, and an empty field means no limit and gives -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        manager().edit_fast().set_enabled(true, true);
        open_page();
        type_into(energy_field(), c.typed);
        press("Ok");
        EXPECT_NEAR(stored().energy(), c.kilojoules, 1e-6);
        manager().edit_fast() = HVDCalFast();
    }
}

TEST_F(CalPagesFast, ApplyWithoutOkKeepsTheStoredSettingsAndOkMarksThemReviewed) {
    add_energy("kj");
    manager().edit_fast().set_enabled(true, true);
    HVDCalFastQt* page = open_page();
    click_box(box("remindCheckbox"));
    tick(days(), row_of(days(), 3), true);
    // Apply with false gathers the widgets into the working copy and stops there. The stored days
    // stay 1, 4 while the copy already has 1, 3, 4.
    EXPECT_EQ(page->apply(false), 0);
    EXPECT_EQ(stored().days(), (std::vector<int>{1, 4}));
    EXPECT_FALSE(stored().do_review());
    // The review date stays at the end of time until Ok, so looking at the page or applying
    // without Ok does not count as a review.
    EXPECT_TRUE(stored().review().is_end_of_time());
    EXPECT_EQ(page->working_copy().days(), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(page->working_copy().do_review());

    press("Ok");
    EXPECT_EQ(stored().days(), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(stored().do_review());
    // Ok also stamps the settings with the current date as reviewed.
    EXPECT_EQ(stored().review(), HVDate::now());
}

// The page draws itself again a moment after it opens and when it is
// refreshed: the days ticked, the limit typed in the unit chosen and the
// reminder stay, and Ok stores them.
TEST_F(CalPagesFast, ARedrawKeepsTheDaysTheLimitAndTheReminderForOk) {
    add_energy("kj");
    manager().edit_fast().set_enabled(true, true);
    open_page();
    tick(days(), row_of(days(), 3), true);
    tick(days(), row_of(days(), 1), false);
    type_into(energy_field(), "500");
    // Choosing another unit after typing does not convert the number: 500 stays 500 and now means
    // cal.
    units()->select_id(HVId(HVUnits::unit_from_name("cal"), -1, -1));
    click_box(box("remindCheckbox"));
    // The redraw has to take these values from the widgets, not from the stored settings, which
    // still have days 1, 4 and no reminder.
    EXPECT_EQ(m_container->update_display_all(true), HVErrC_ok);
    EXPECT_EQ(ticked_days(), (std::vector<int>{3, 4}));
    EXPECT_EQ(energy_field()->text(), "500");
    EXPECT_EQ(units()->current_text(), "cal");
    press("Ok");
    EXPECT_EQ(stored().days(), (std::vector<int>{3, 4}));
    // The limit is read in the unit chosen last, so 500 * 4.1858 = 2092.9 is stored and not 500.
    EXPECT_NEAR(stored().energy(), 500 * 4.1858, 1e-6);
    EXPECT_TRUE(stored().do_review());
}

TEST_F(CalPagesFast, CancelDropsTheChanges) {
    add_energy("kj");
    open_page();
    click_box(box("fastCheckbox"));
    press("Cancel");
    EXPECT_TRUE(stored().days().empty());
    // The 0 is the value of untouched settings. Even switching fasting on and off again with Ok
    // would have left -1 here.
    EXPECT_EQ(stored().energy(), 0);
}

TEST_F(CalPagesFast, WithoutAnEnergyTargetTheLimitIsDisabledAndKept) {
    // Without an Energy target there is no unit to show the limit in, and that is the case under
    // test, so a default one must not be present.
    ASSERT_EQ(manager().target_for_value(kEnergy), nullptr);
    manager().edit_fast().set_enabled(true, true);
    manager().edit_fast().set_energy(1234);
    open_page();
    EXPECT_EQ(ticked_days(), (std::vector<int>{1, 4}));
    EXPECT_EQ(energy_field()->text(), "");
    EXPECT_FALSE(energy_field()->isEnabled());
    EXPECT_EQ(units()->count(), 0);
    EXPECT_FALSE(units()->isEnabled());
    press("Ok");
    // An empty field normally stores -1. Here it is empty only because it is disabled, so Ok must
    // leave the 1234 alone while it still stores the days.
    EXPECT_EQ(stored().energy(), 1234);
    EXPECT_EQ(stored().days(), (std::vector<int>{1, 4}));
}

}  // namespace
