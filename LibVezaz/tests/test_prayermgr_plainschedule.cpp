// A file opened keeps no schedule for a prayer whose schedule stands as a new
// one does. Its passes, lists, "Prayed", undo and save must give exactly what
// the same file gives when every prayer has a schedule of its own.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/hvdperson.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// Named: the tests of a group are built as one unit.
namespace prayermgrplainschedule {

using hvtest::kPrayerNow;

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ids_text(const HVIdList& ids) {
    std::ostringstream out;
    ids.dump(out, 0);
    return out.str();
}

// Everything the lists and the praying screen read, and with dumps every
// prayer's dump.
std::string state_of(HVVezaz& vezaz, bool dumps = true) {
    HVPrayerMgr& mgr = *vezaz.prayer_mgr();
    std::ostringstream out;
    for (int t = 0; t < mgr.type_count(); ++t) {
        const int id = mgr.type_at(t)->id();
        out << "type " << id << " pray " << ids_text(mgr.prayers_of_type(id)) << " review "
            << ids_text(mgr.review_list(id)) << " quota " << mgr.daily_prayer_quota(id) << "\n";
    }
    out << "focus " << ids_text(mgr.focus_list()) << "\n";
    for (int i = 0; i < mgr.prayer_count(); ++i) {
        const HVDPrayer& p = *mgr.prayer_at(i);
        out << "prayer " << p.id() << " score " << p.score() << " review " << p.review_score() << " "
            << p.schedule().urgency_text() << " " << p.state_text() << " next "
            << p.schedule().next_repeat().to_unix_seconds() << "\n";
        if (dumps) p.dump(out, 0);
    }
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(vezaz.notifications());
    for (int i = 0; i < items->size(); ++i) items->at(i)->dump(out, 0);
    return out.str();
}

class PrayerPlainScheduleFile : public hvtest::PrayerVezazTest {
protected:
    // A file of two types and prayers of every kind of schedule, saved; what
    // its pass gave before.
    std::string make_file(std::string& made) {
        const std::string path = create_file("plainschedule");
        HVDPrayerType* plain = add_type("Plain", 3, 1, 20);
        HVDPrayerType* zero = add_type("Signed zero", 2, 0, 15);
        zero->edit_schedule().set_decrement(-0.0);
        for (int i = 0; i < 24; ++i) {
            HVDPrayer* prayer = add_prayer(i % 3 == 0 ? zero : plain, i % 5 - 1, i % 4 == 0 ? 5.0 : 2.0 + i);
            if (i % 6 == 1) prayer->edit_schedule().set_decrement(-1.5);
            if (i % 7 == 2) prayer->edit_schedule().set_event(true);
            if (i % 8 == 3) {
                prayer->edit_schedule().repeat().set_type(HVDateRepeat::Days);
                prayer->edit_schedule().repeat().set_interval(2);
            }
        }
        EXPECT_EQ(m_vezaz.update(0), HVErrC_ok);
        made = state_of(m_vezaz, false);
        hvtest::QuietErrors quiet;
        EXPECT_EQ(m_vezaz.save(true, false, false), HVErrC_ok);
        EXPECT_EQ(m_vezaz.unload(), HVErrC_ok);
        return path;
    }

    void open(HVVezaz& vezaz, const std::string& path) {
        hvtest::QuietErrors quiet;
        ASSERT_EQ(vezaz.open(path, false, std::string(), false, true, true), HVErrC_ok);
    }

    // Every prayer of the file given a schedule of its own, marking nothing.
    static void own_schedules(HVVezaz& vezaz) {
        HVPrayerMgr& mgr = *vezaz.prayer_mgr();
        for (int i = 0; i < mgr.prayer_count(); ++i) {
            mgr.prayer_at(i)->set_skip_next_mark(true);
            mgr.prayer_at(i)->edit_schedule();
        }
    }
};

TEST_F(PrayerPlainScheduleFile, OpenedThePassGivesWhatItGaveBefore) {
    std::string made;
    const std::string path = make_file(made);
    open(m_vezaz, path);
    ASSERT_EQ(m_vezaz.update(0), HVErrC_ok);
    EXPECT_EQ(made, state_of(m_vezaz, false));
}

// The steps after the open, on prayers without a schedule of their own and on
// the same prayers each given one.
TEST_F(PrayerPlainScheduleFile, PassPrayedUndoAndSaveGiveWhatSchedulesOfTheirOwnGive) {
    std::string made;
    const std::string path = make_file(made);
    const std::string copy = hvtest::fresh_dir("plainschedulecopy") + "/copy" + HVApplication::instance()->extension();
    {
        std::ofstream out(copy, std::ios::binary);
        out << file_text(path);
    }
    HVVezaz plain(HVVezaz_AppType);
    HVVezaz own(HVVezaz_AppType);
    open(plain, path);
    open(own, copy);
    own_schedules(own);
    ASSERT_EQ(plain.update(0), HVErrC_ok);
    ASSERT_EQ(own.update(0), HVErrC_ok);
    EXPECT_EQ(state_of(own), state_of(plain)) << "opened";

    for (int pick = 0; pick < plain.prayer_mgr()->prayer_count(); pick += 5) {
        for (HVVezaz* vezaz : {&plain, &own}) {
            HVDPrayer* prayer = vezaz->prayer_mgr()->prayer_at(pick);
            const HVDPrayerType* type = vezaz->prayer_mgr()->find_prayer_type(prayer->type_id());
            m_clock.set_unix_seconds(kPrayerNow + 60 * (pick + 1));
            hvtest::commit_change(*vezaz, prayer, "Prayed", [&] {
                vezaz->prayer_mgr()->mark_prayed(type != nullptr ? type->max_score() : 0.0, prayer);
            });
        }
        EXPECT_EQ(state_of(own), state_of(plain)) << "prayed " << pick;
        ASSERT_EQ(plain.session()->undo(), HVErrC_ok);
        ASSERT_EQ(own.session()->undo(), HVErrC_ok);
        EXPECT_EQ(state_of(own), state_of(plain)) << "undone " << pick;
        ASSERT_EQ(plain.session()->redo(), HVErrC_ok);
        ASSERT_EQ(own.session()->redo(), HVErrC_ok);
        EXPECT_EQ(state_of(own), state_of(plain)) << "redone " << pick;
    }
    hvtest::QuietErrors quiet;
    ASSERT_EQ(plain.save(true, false, false), HVErrC_ok);
    ASSERT_EQ(own.save(true, false, false), HVErrC_ok);
    EXPECT_EQ(file_text(copy), file_text(path));
}

}  // namespace prayermgrplainschedule
