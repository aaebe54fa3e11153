// The setters of the user profile and calorie settings, and of single targets:
// what they change, when they mark the vezaz for saving, and the set-up step
// that is saved at once.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs a table of setters through the same checks, then tests single targets and the set-up step
// that is written to disk. Each table entry pairs a getter and a setter of the manager and says
// how the setter behaves when the value does not change. A test makes a new world per entry,
// clears the place where changes are marked or sets the one-shot skip, calls the setter and looks
// at what is left. The last test works on a real file and its session journal instead.
struct Setter {
    const char* name;
    // True if setting the value already held still marks the vezaz; false if the setter returns
    // without a mark when nothing changes.
    bool marksAlways;
    // True if the setter drops a waiting skip even when the value is the same and nothing is
    // marked.
    bool clearsSkip;
    // Sets the value the setting holds already.
    std::function<void(HVCalMgr&)> again;
    // Sets another value; answers whether the setting holds it then.
    std::function<bool(HVCalMgr&)> change;
};

// The setter of a setting, with the other value made from the one it holds.
template <class Get, class Set, class Other>
Setter setting(const char* name, bool marksAlways, bool clearsSkip, Get get, Set set, Other other) {
    // The lambdas copy the getter, the setter and the function for the other value, because they
    // run long after this call has returned and its parameters are gone.
    return {name, marksAlways, clearsSkip, [=](HVCalMgr& m) { (m.*set)((m.*get)()); },
            [=](HVCalMgr& m) {
                // Worked out before the setter runs, so the comparison is with the value sent in
                // and not with one derived from the result.
                const auto value = other((m.*get)());
                (m.*set)(value);
                return (m.*get)() == value;
            }};
}

const auto kOneMore = [](int value) { return value + 1; };
const auto kFlipped = [](bool value) { return !value; };

const Setter kSetters[] = {
    setting("name", true, false, &HVCalMgr::name, &HVCalMgr::set_name,
            [](const std::string& value) { return value + "x"; }),
    setting("male", true, false, &HVCalMgr::is_male, &HVCalMgr::set_male, kFlipped),
    setting("birth date", true, false, &HVCalMgr::birth_date, &HVCalMgr::set_birth_date,
            [](const HVDate&) { return caltest::utc(1980, 5, 4); }),
    setting("pregnant due", false, true, &HVCalMgr::pregnant_due, &HVCalMgr::set_pregnant_due,
            [](const HVDate&) { return caltest::utc(2027, 1, 2); }),
    setting("activity", false, false, &HVCalMgr::activity, &HVCalMgr::set_activity, kOneMore),
    setting("day period", false, false, &HVCalMgr::day_period, &HVCalMgr::set_day_period,
            [](const HVDuration& value) { return value + HVDuration::from_seconds(60); }),
    setting("home days", false, false, &HVCalMgr::home_days, &HVCalMgr::set_home_days, kOneMore),
    setting("main home", false, false, &HVCalMgr::main_home, &HVCalMgr::set_main_home, kOneMore),
    setting("suggest count", false, true, &HVCalMgr::suggest_count, &HVCalMgr::set_suggest_count, kOneMore),
    setting("target goals", false, true, &HVCalMgr::target_goals, &HVCalMgr::set_target_goals, kFlipped),
};

bool marked(HVVezaz& vezaz) { return !vezaz.modify_location().empty(); }

TEST(CalSettersSettings, EverySetterStoresItsValueAndMarksTheVezaz) {
    for (const Setter& setter : kSetters) {
        caltest::CalVezaz world;
        HVVezaz& vezaz = world.vezaz();
        // Building the world may already have left a mark, so it is cleared here and again before
        // the second call. Each check then sees the mark of one setter call.
        vezaz.modify_location().clear();
        setter.again(world.manager());
        EXPECT_EQ(marked(vezaz), setter.marksAlways) << setter.name << ": the same value";
        vezaz.modify_location().clear();
        EXPECT_TRUE(setter.change(world.manager())) << setter.name;
        EXPECT_TRUE(marked(vezaz)) << setter.name << ": a new value";
    }
}

TEST(CalSettersSettings, ThreeSettersClearTheOneShotSkipOfTheNextMark) {
    for (const Setter& setter : kSetters) {
        caltest::CalVezaz world;
        HVVezaz& vezaz = world.vezaz();
        vezaz.set_skip_next_mark(true);
        // With the same value, the activity setter does nothing and the skip stays. The suggest
        // count marks nothing either but clears the skip, and the name marks at once and so spends
        // it.
        setter.again(world.manager());
        // A setter that marks always uses the skip up instead.
        EXPECT_EQ(vezaz.skips_next_mark(), !setter.clearsSkip && !setter.marksAlways) << setter.name;
    }
}

// The table covers setting the date a new world starts with; this covers a real date that is set
// twice.
TEST(CalSettersSettings, TheSamePregnancyDueDateMarksNothing) {
    caltest::CalVezaz world;
    world.manager().set_pregnant_due(caltest::utc(2027, 1, 2));
    world.vezaz().modify_location().clear();
    world.manager().set_pregnant_due(caltest::utc(2027, 1, 2));
    EXPECT_FALSE(marked(world.vezaz()));
}

TEST(CalSettersSettings, ATargetTakesTheValuesDefaultUnit) {
    caltest::CalVezaz world;
    HVDCalTarget* target = world.add(new HVDCalTarget, "q");
    // Starts from another unit, so that the 103 below can only come from setting the value.
    target->set_units(1);
    world.manager().set_target_value(target, 100);
    EXPECT_EQ(target->value_id(), 100);
    EXPECT_EQ(target->units(), 103) << "kg, the weight's default unit";

    world.manager().set_target_value(target, 9999);
    EXPECT_EQ(target->value_id(), 9999) << "a value outside the catalogue";
    EXPECT_EQ(target->units(), 103) << "keeps the units";
}

TEST(CalSettersSettings, ARankingGoesOnlyToATarget) {
    caltest::CalVezaz world;
    HVDCalTarget* target = world.add(new HVDCalTarget, "q");
    world.manager().set_target_ranking(target->id(), 3);
    EXPECT_EQ(target->ranking(), 3);
    // An id that belongs to an object of another kind, then one that belongs to no object: neither
    // call may fail or change the target.
    world.manager().set_target_ranking(world.vezaz().id(), 4);
    world.manager().set_target_ranking(9999, 4);
    EXPECT_EQ(target->ranking(), 3);
}

class CalSettersSetUp : public savetest::DatabaseSaveTest {
protected:
    HVVezaz& create_vezaz() {
        m_database.reset(new HVVezaz(HVVezaz_AppType));
        EXPECT_EQ("", hvtest::thrown_message([&] { EXPECT_EQ(0, m_database->create(m_file, false)); }));
        // The cast holds because m_database was given an HVVezaz just above. The reference is
        // valid until m_database is reset.
        return static_cast<HVVezaz&>(*m_database);
    }
    std::string session() const { return hvtest::read_file(m_database->session()->session_file_path(m_file)); }
};

TEST_F(CalSettersSetUp, SettingUpSavesOneStepThatReachesTheFile) {
    HVVezaz& vezaz = create_vezaz();
    m_clock.advance_seconds(60);
    EXPECT_EQ("", hvtest::thrown_message([&] { EXPECT_EQ(vezaz.cal_mgr()->set_set_up(true), 0); }));
    const std::string written = session();
    EXPECT_NE(written.find("Set User Details"), std::string::npos) << written;

    m_clock.advance_seconds(60);
    EXPECT_EQ(vezaz.cal_mgr()->set_set_up(true), 0);
    EXPECT_EQ(session(), written) << "no change, no further step";

    // Opens the file through a new object, so the answer comes from what was saved and not from
    // memory. The reset destroys the first database before the file is opened again.
    m_database.reset(new HVVezaz(HVVezaz_AppType));
    EXPECT_EQ("", hvtest::thrown_message([&] {
        EXPECT_EQ(0, m_database->open(m_file, false, std::string(), true, true, true));
    }));
    EXPECT_TRUE(static_cast<HVVezaz&>(*m_database).cal_mgr()->has_content()) << "not asked again at the next start";
}

}  // namespace
