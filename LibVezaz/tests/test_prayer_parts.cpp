// A prayer's parts made on first use, its dump with and without children, and rare fields.
#include "LibCore/error/hverrdetails.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

using namespace prayertest;

namespace {

const int kPartsVersion = 15;

std::string dump_text_of(const HVObject& object) {
    std::ostringstream text;
    object.dump(text, 0);
    return text.str();
}

// A prayer as a table row makes it: read from a fixture (or default), with a
// repeating schedule or not, given a type (of the urgency, none at 0), filed
// in a database of its own with children, then put through its day check.
struct PartsCase {
    const char* name;
    const char* fixture;  // null: a default prayer
    int version;
    bool repeating;
    int events;
    int updates;
    double typeUrgency = 0;
    bool dayChecked = false;
};

// One database holding one prayer of a case. With touched set, the parts a
// prayer makes on first use are made before the children come, and the old
// updates' array is filled and emptied again.
class PrayerWorld {
public:
    PrayerWorld(const PartsCase& row, bool touched, Clock& clock)
        : m_clock(clock), m_vezaz(new HVVezaz("HarvoltPrayer")) {
        try {
            if (is_error(m_vezaz->create(std::string(), false))) ADD_FAILURE() << "database not made";
        } catch (const HVErrDetails& details) {
            ADD_FAILURE() << details.message(0);
        }
        std::unique_ptr<HVDPrayer> made =
            row.fixture != nullptr ? read_prayer(read_fixture(row.fixture), row.version) : std::make_unique<HVDPrayer>();
        if (!made) {
            ADD_FAILURE() << row.name << ": not read";
            return;
        }
        settle(*made, touched);
        if (row.typeUrgency > 0) {
            HVDPrayerType type;
            type.set_id(70, HVDate::end_of_time(), true);
            type.edit_schedule().set_urgency(row.typeUrgency);
            made->set_type(type);
        }
        if (row.repeating) {
            made->edit_schedule().repeat().set_type(HVDateRepeat::Days);
            made->edit_schedule().repeat().set_interval(3);
        }
        m_prayer = made.release();
        if (is_error(m_vezaz->add_object(m_prayer, m_vezaz.get(), "y", "y", -1, std::string(), -1)))
            ADD_FAILURE() << row.name << ": prayer not filed";
        for (int i = 0; i < row.events; ++i) add_child(new HVDEvent(), "a", i);
        for (int i = 0; i < row.updates; ++i) add_child(new HVDJournal(), "j", i);
        if (row.dayChecked && is_error(m_prayer->day_check(nullptr))) ADD_FAILURE() << row.name << ": day check";
    }

    HVDPrayer& prayer() { return *m_prayer; }

private:
    // Both worlds copy the prayer back into itself; the touched one holds
    // old updates and an e-mail list and a focus in between and is asked for
    // its containers.
    static void settle(HVDPrayer& prayer, bool touched) {
        const HVDPrayer kept(prayer);
        if (touched) {
            auto withUpdates = read_prayer(read_fixture("old_v9.txt"), 9);
            if (!withUpdates || withUpdates->old_updates().size() == 0) ADD_FAILURE() << "no old updates to touch";
            if (withUpdates) prayer.assign(*withUpdates);
            prayer.set_email_list({8, 9});
            prayer.set_focus(HVDate::now(), true);
        }
        prayer.assign(kept);
        if (!touched) return;
        // A prayer that is no child's parent is asked for its containers too.
        prayer.container_to_file_in("j");
        prayer.container_to_file_in("a");
    }

    void add_child(HVDEntry* child, const char* tag, int day) {
        child->set_summary(std::string(tag) + std::to_string(day));
        child->set_time(HVDateSlot::from_date(m_clock.at(day * kDay)));
        m_clock.reset();
        if (is_error(m_vezaz->add_object(child, m_prayer, tag, tag, -1, std::string(), -1)))
            ADD_FAILURE() << "child not filed under " << tag;
    }

    Clock& m_clock;
    std::unique_ptr<HVVezaz> m_vezaz;
    HVDPrayer* m_prayer = nullptr;
};

const PartsCase kPartsCases[] = {
    {"default", nullptr, kPartsVersion, false, 0, 0},
    {"default repeating", nullptr, kPartsVersion, true, 0, 0},
    {"current", "current_v15.txt", kPartsVersion, false, 0, 0},
    {"every field", "every_field_v15.txt", kPartsVersion, false, 0, 0},
    {"old updates kept", "old_v9.txt", 9, false, 0, 0},
    {"events", "current_v15.txt", kPartsVersion, true, 2, 0},
    {"updates", "current_v15.txt", kPartsVersion, false, 0, 3},
    {"events and updates", nullptr, kPartsVersion, false, 1, 2},
    {"old updates and children", "old_v9.txt", 9, true, 1, 1},
    {"default type", nullptr, kPartsVersion, false, 0, 0, 5},
    {"type of its own urgency", nullptr, kPartsVersion, false, 0, 0, 12},
    {"default, day checked", nullptr, kPartsVersion, false, 1, 0, 0, true},
    {"repeating, day checked", nullptr, kPartsVersion, true, 0, 1, 0, true},
    {"read, typed and day checked", "current_v15.txt", kPartsVersion, false, 1, 0, 12, true},
};

// What a prayer shows of itself: its text, dump, lists and the same of its
// copy and of a prayer read back from its text.
struct Seen {
    std::string text;
    std::string dump;
    std::string lists;
    std::string copyText;
    std::string copyDump;
    std::string readText;
    std::string readDump;
};

std::string lists_text_of(const HVDPrayer& prayer) {
    std::string text = std::to_string(prayer.old_updates().size());
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer.update_list());
    for (int i = 0; i < updates->size(); ++i) text += " j:" + updates->at(i)->summary();
    std::unique_ptr<HVPtrArray<HVDEvent>> events(prayer.event_list(true));
    for (int i = 0; i < events->size(); ++i) text += " a:" + events->at(i)->summary();
    text += prayer.has_event_soon() ? " soon" : " later";
    text += prayer.plans_for_events() ? " plans" : " no plans";
    text += " " + std::to_string(prayer.score()) + " " + std::to_string(prayer.review_score());
    text += " " + prayer.schedule().urgency_text() + " " + prayer.state_text();
    return text;
}

Seen seen_of(const HVDPrayer& prayer) {
    Seen what;
    what.text = written(prayer, kPartsVersion);
    what.dump = dump_text_of(prayer);
    what.lists = lists_text_of(prayer);
    const HVDPrayer copy(prayer);
    what.copyText = written(copy, kPartsVersion);
    what.copyDump = dump_text_of(copy);
    auto read = read_prayer(what.text, kPartsVersion);
    if (read) {
        what.readText = written(*read, kPartsVersion);
        what.readDump = dump_text_of(*read);
    }
    return what;
}

// A prayer that never made its containers, old updates' array and schedule
// reads, writes, dumps, lists, copies and compares as one that made them and
// holds nothing in them (its schedule at the defaults).
TEST(PrayerParts, MadeOnFirstUseOrNotAlike) {
    Clock clock;
    for (const PartsCase& row : kPartsCases) {
        PrayerWorld plain(row, false, clock);
        PrayerWorld touched(row, true, clock);
        const Seen a = seen_of(plain.prayer());
        const Seen b = seen_of(touched.prayer());
        EXPECT_EQ(a.text, b.text) << row.name;
        EXPECT_EQ(a.dump, b.dump) << row.name;
        EXPECT_EQ(a.lists, b.lists) << row.name;
        EXPECT_EQ(a.copyText, b.copyText) << row.name;
        EXPECT_EQ(a.copyDump, b.copyDump) << row.name;
        EXPECT_EQ(a.readText, b.readText) << row.name;
        EXPECT_EQ(a.readDump, b.readDump) << row.name;
        EXPECT_TRUE(plain.prayer().same_content(touched.prayer())) << row.name;
        EXPECT_TRUE(touched.prayer().same_content(plain.prayer())) << row.name;
    }
}

// The whole dump of a prayer, containers included, byte for byte as every
// prayer showed it while each made its parts when built.
TEST(PrayerParts, DumpOfPrayersWithAndWithoutChildren) {
    Clock clock;
    const PartsCase bare = {"bare", nullptr, kPartsVersion, false, 0, 0};
    const PartsCase parent = {"parent", nullptr, kPartsVersion, false, 1, 1};
    PrayerWorld bareWorld(bare, false, clock);
    PrayerWorld parentWorld(parent, false, clock);
    EXPECT_EQ(without_change_places(read_fixture("default_filed_dump.txt")),
              without_change_places(dump_text_of(bareWorld.prayer())));
    EXPECT_EQ(without_change_places(read_fixture("parent_filed_dump.txt")),
              without_change_places(dump_text_of(parentWorld.prayer())));
}

// A prayer read with an e-mail list, a date of details and a focus and then
// cleared writes and dumps as the same prayer read without them and cleared.
TEST(PrayerParts, ClearedRareFieldsAsNeverRead) {
    const std::string every = read_fixture("every_field_v15.txt");
    std::string without;
    for (const std::string& line : hvtest::lines_of(every))
        if (line != "!e!31" && line != "!e!40" && line.rfind("!ld!", 0) != 0 && line.rfind("!fc!", 0) != 0)
            without += line + "\n";
    ASSERT_NE(every, without);
    auto read = read_prayer(every, kPartsVersion);
    auto plain = read_prayer(without, kPartsVersion);
    ASSERT_TRUE(read && plain);
    EXPECT_EQ((std::vector<int>{31, 40}), read->email_list());
    EXPECT_TRUE(read->focus_end().is_valid());
    read->clear(false);
    plain->clear(false);
    EXPECT_EQ(written(*plain, kPartsVersion), written(*read, kPartsVersion));
    EXPECT_EQ(dump_text_of(*plain), dump_text_of(*read));
    EXPECT_TRUE(read->email_list().empty());
    EXPECT_FALSE(read->last_details().is_valid());
}

}  // namespace
