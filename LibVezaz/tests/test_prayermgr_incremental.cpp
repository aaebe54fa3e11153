// The pass after a commit recomputes only what the change can alter: after every
// edit of a random prayer file its lists, scores, selection states and reminders
// must be what the whole procedure gives on a twin file that got the same edits,
// also when both files were saved and opened again before the edits.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/base/data/hvnotifyitem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hvtest::kPrayerNow;
using hvtest::kPrayerToday;

HVDate incremental_at(long long seconds) {
    HVDate date;
    date.set_from_unix_seconds(seconds, 0);
    return date;
}

std::string ids_text(const HVIdList& ids) {
    std::ostringstream out;
    ids.dump(out, 0);
    return out.str();
}

std::string date_text(const HVDate& date) {
    if (date.is_end_of_time()) return "end";
    return date.is_valid() ? std::to_string(date.to_unix_seconds()) : "-";
}

// How a file's prayers are drawn: with events or without (a type whose
// prayers plan for events is selected whole on every pass), the step of
// their times (whole hours or days give equal scores and review keys), and
// with repeats or without (a type with a repeat found from the clock is
// selected whole too), one prayer in how many is put in focus, and how many
// urgencies are drawn from (a few, with whole days, give many prayers the
// same score and the same review score, as a user's file has them).
struct Drawing {
    bool events;
    long long step;
    bool repeats = true;
    unsigned focusEvery = 8;
    unsigned urgencies = 20;
};

// One file: a vezaz on disk whose edits are committed as the program commits them.
struct PrayerFile {
    PrayerFile(const std::string& name, bool incremental, const Drawing& drawing)
        : vezaz(HVVezaz_AppType), drawing(drawing),
          path(hvtest::fresh_dir(name) + "/" + name + HVApplication::instance()->extension()),
          incremental(incremental) {
        hvtest::QuietErrors quiet;
        EXPECT_EQ(vezaz.create(path, true), HVErrC_ok);
        mgr().set_incremental(incremental);
    }
    // Saved, closed and opened again, with the pass the window runs at the start.
    void reopen() {
        hvtest::QuietErrors quiet;
        ASSERT_EQ(vezaz.save(true, false, false), HVErrC_ok);
        ASSERT_EQ(vezaz.unload(), HVErrC_ok);
        ASSERT_EQ(vezaz.open(path, false, std::string(), false, true, true), HVErrC_ok);
        mgr().set_incremental(incremental);
        ASSERT_EQ(vezaz.update(0), HVErrC_ok);
    }
    HVPrayerMgr& mgr() { return *vezaz.prayer_mgr(); }
    HVDPrayer* prayer(size_t pick) {
        return mgr().prayer_count() == 0 ? nullptr : mgr().prayer_at(static_cast<int>(pick % mgr().prayer_count()));
    }
    HVDPrayerType* type(size_t pick) {
        return mgr().type_count() == 0 ? nullptr : mgr().type_at(static_cast<int>(pick % mgr().type_count()));
    }
    // A change of one record, committed with its label.
    template <class Change>
    void commit(HVDBObject* record, const std::string& label, Change change) {
        hvtest::commit_change(vezaz, record, label, change);
    }

    HVVezaz vezaz;
    Drawing drawing;
    std::string path;
    bool incremental;
};

// Every few hours (found again within the day), or every one to three days.
void set_repeat(HVDPrayer& prayer, int rule) {
    HVDateRepeat& repeat = prayer.edit_schedule().repeat();
    repeat.set_type(rule < 3 ? HVDateRepeat::Seconds : HVDateRepeat::Days);
    repeat.set_interval(rule < 3 ? 3600 * (5 + rule * 4) : rule - 2);
}

void add_type(PrayerFile& file, std::mt19937& random) {
    HVDPrayerType* type = nullptr;
    ASSERT_EQ(file.mgr().new_prayer_type(type), HVErrC_ok);
    type->set_name("Type " + std::to_string(type->id()));
    type->set_prayer_count(static_cast<int>(random() % 5) - 1);
    type->set_review_count(static_cast<int>(random() % 3));
    type->set_max_score(8.0 + static_cast<double>(random() % 16));
    type->set_pray_per_day(static_cast<int>(random() % 5) - 2);
    type->set_focus(random() % 3 == 0);
    const long long reminders[] = {100000, 9 * 3600, 20 * 3600};
    type->set_reminder(HVDuration::from_seconds(reminders[random() % 3]));
}

void add_prayer(PrayerFile& file, std::mt19937& random, HVFixedClock& clock) {
    HVPrayerMgr& mgr = file.mgr();
    HVDPrayer* prayer = new HVDPrayer();
    ASSERT_EQ(file.vezaz.add_object(prayer, &file.vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1),
              HVErrC_ok);
    const HVDPrayerType* type = file.type(random());
    if (type != nullptr) prayer->set_type(*type);
    prayer->edit_schedule().set_urgency(1.0 + static_cast<double>(random() % file.drawing.urgencies));
    prayer->edit_schedule().set_decrement(static_cast<double>(random() % 3) - 1.0);
    if (random() % 5 == 0) {
        const int rule = static_cast<int>(random() % 6);
        if (file.drawing.repeats) set_repeat(*prayer, rule);
    }
    const long long now = HVDate::now().to_unix_seconds();
    const double ceiling = type != nullptr ? type->max_score() : 0.0;
    const long long step = file.drawing.step;
    if (random() % 5 != 0) {
        clock.set_unix_seconds(now - static_cast<long long>(random() % (30 * 86400)) / step * step);
        prayer->mark_prayed(ceiling);
    }
    if (random() % 3 == 0) {
        clock.set_unix_seconds(now - static_cast<long long>(random() % (20 * 86400)) / step * step);
        prayer->mark_reviewed();
    }
    clock.set_unix_seconds(now);
    if (random() % file.drawing.focusEvery == 0) prayer->set_focus(incremental_at(now + static_cast<long long>(random() % 86400)), true);
    if (random() % 4 == 0) prayer->set_contact_flag(true);
    if (random() % 2 == 0 && mgr.person_data() != nullptr) {
        HVDPerson* person = nullptr;
        ASSERT_EQ(file.vezaz.person_mgr()->new_person(person, "Person " + std::to_string(prayer->id())), HVErrC_ok);
        person->set_contact(random() % 2 == 0);
        prayer->set_person_id(person->id());
    }
    if (random() % 5 == 0 && file.drawing.events) {
        HVDBObject* made = nullptr;
        ASSERT_EQ(file.vezaz.event_mgr()->new_event(prayer, &made), HVErrC_ok);
        const long long start = now + (static_cast<long long>(random() % 96) - 24) * 3600;
        dynamic_cast<HVDEvent*>(made)->set_time(
            HVDateSlot::from_range(incremental_at(start), incremental_at(start + 3600), false));
        prayer->edit_schedule().set_event(random() % 2 == 0);
    }
    if (type != nullptr && random() % 7 == 0)
        prayer->set_manual_selection(1 + static_cast<int>(random() % 2), type->pray_per_day(), type->focus());
}

// Everything the lists, the praying screen and the reminders read.
std::string state_of(PrayerFile& file) {
    HVPrayerMgr& mgr = file.mgr();
    std::ostringstream out;
    out << "default " << mgr.default_type() << "\n";
    std::vector<int> every;
    for (int t = 0; t < mgr.type_count(); ++t) {
        const int id = mgr.type_at(t)->id();
        every.push_back(id);
        out << "type " << id << " pray " << ids_text(mgr.prayers_of_type(id)) << " review "
            << ids_text(mgr.review_list(id)) << " quota " << mgr.daily_prayer_quota(id) << "\n";
    }
    every.push_back(-10);
    out << "all " << ids_text(mgr.prayers_of_types(every)) << " focus " << ids_text(mgr.focus_list()) << "\n";
    for (int i = 0; i < mgr.prayer_count(); ++i) {
        const HVDPrayer& p = *mgr.prayer_at(i);
        out << "prayer " << p.id() << " score " << p.score() << " review " << p.review_score() << " auto "
            << p.auto_selected() << " manual " << p.manual_selection() << " autoReview " << p.auto_review()
            << " urgent " << p.urgent() << " count " << p.remaining_count() << " focus " << date_text(p.focus_end())
            << " next " << date_text(p.schedule().next_repeat()) << " urgency " << p.schedule().urgency()
            << " decrement " << p.schedule().decrement() << " last " << date_text(p.last_prayer()) << " state "
            << p.state_text() << "\n";
    }
    HVPtrArray<HVDPerson> people = mgr.people_to_contact();
    for (int i = 0; i < people.size(); ++i)
        out << "contact " << people.at(i)->id() << " " << date_text(people.at(i)->reminder()) << "\n";
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(file.vezaz.notifications());
    for (int i = 0; i < items->size(); ++i) items->at(i)->dump(out, 0);
    return out.str();
}

// Edits drawn this far and beyond are the clock moving on; after an open the
// three edits beyond are drawn too.
const int kFirstTimeStep = 13;
const int kMoveEvent = 16;
const int kChangeSpecs = 17;
const int kRenumber = 18;
// Drawn only in the seeds that save.
const int kSave = 19;

// An event moved from its prayer to another (none when the file has no event).
void move_event(PrayerFile& file, size_t pick) {
    HVDPrayer* target = file.prayer(pick);
    for (int i = 0; i < file.vezaz.object_slot_count(); ++i) {
        HVDBObject* record = file.vezaz.object_at(i);
        if (record->state() == 'D' || dynamic_cast<HVDEvent*>(record) == nullptr ||
            dynamic_cast<HVDPrayer*>(record->parent()) == nullptr || record->parent() == target)
            continue;
        ASSERT_EQ(file.vezaz.tree()->move_object(record, target, std::string()), HVErrC_ok);
        ASSERT_EQ(file.vezaz.save_changes("Move"), HVErrC_ok);
        ASSERT_EQ(file.vezaz.evaluate_all(-1, true), HVErrC_ok);
        return;
    }
}

// The prayers' spec extended and every record fitted to its spec again, or
// a spec added and deleted again.
void change_specs(PrayerFile& file, int value) {
    HVVezaz& vezaz = file.vezaz;
    if (value % 2 == 0) {
        ASSERT_EQ(vezaz.define_spec_text("DefaultPrayer", "# note " + std::to_string(value) + "\n", false), HVErrC_ok);
        ASSERT_EQ(vezaz.reapply_specs(), HVErrC_ok);
        return;
    }
    ASSERT_EQ(vezaz.define_spec_text("Extra", "# one\n", false), HVErrC_ok);
    ASSERT_NE(vezaz.specs()->find_spec_by_name("Extra"), nullptr);
    ASSERT_EQ(vezaz.specs()->delete_object_spec(vezaz.specs()->find_spec_by_name("Extra")->id()), HVErrC_ok);
}

// A prayer renumbered, as taking in a record of another copy renumbers the
// one that held its id; the window's pass follows.
void renumber(PrayerFile& file, HVDPrayer& prayer) {
    const int id = file.vezaz.next_id();
    ASSERT_GE(id, 0);
    ASSERT_EQ(file.vezaz.change_id(&prayer, id), HVErrC_ok);
    ASSERT_EQ(file.vezaz.evaluate_all(-1, true), HVErrC_ok);
}

// A full save, checked against the file or not, as the program saves while
// the user is idle, then at times the last step undone and redone, by the
// records the step holds or by reading the file in full.
void save(PrayerFile& file, int value) {
    ASSERT_EQ(file.vezaz.save(true, false, value % 2 == 0), HVErrC_ok);
    if (value % 3 != 0) return;
    file.vezaz.journal()->read_again_on_undo(value % 4 == 0);
    ASSERT_EQ(file.vezaz.session()->undo(), HVErrC_ok);
    ASSERT_EQ(file.vezaz.session()->redo(), HVErrC_ok);
}

// The edits a user makes, drawn once and made on both files alike.
void edit(PrayerFile& file, int kind, size_t pick, int value, HVFixedClock& clock, std::mt19937& random) {
    HVPrayerMgr& mgr = file.mgr();
    HVDPrayer* prayer = file.prayer(pick);
    HVDPrayerType* type = file.type(pick);
    switch (prayer == nullptr || type == nullptr ? 9 : kind) {
        case kMoveEvent: move_event(file, pick); break;
        case kChangeSpecs: change_specs(file, value); break;
        case kRenumber: renumber(file, *prayer); break;
        case kSave: save(file, value); break;
        case 0: {
            const HVDPrayerType* own = mgr.find_prayer_type(prayer->type_id());
            file.commit(prayer, "Prayed", [&] { mgr.mark_prayed(own != nullptr ? own->max_score() : 0.0, prayer); });
            break;
        }
        case 1: file.commit(prayer, "Reviewed", [&] { prayer->mark_reviewed(); }); break;
        case 2:
            file.commit(prayer, "Urgency", [&] { prayer->edit_schedule().set_urgency(1.0 + value % 20); });
            break;
        case 3: file.commit(prayer, "Type", [&] { prayer->set_type(*type); }); break;
        case 4:
            file.commit(prayer, "Schedule", [&] {
                if (value % 2 == 0)
                    set_repeat(*prayer, value % 6);
                else
                    prayer->edit_schedule().repeat().set_type(HVDateRepeat::NotRepeating);
            });
            break;
        case 5: file.commit(prayer, "Select", [&] { mgr.set_prayer_selection(value % 3, prayer); }); break;
        case 6:
            file.commit(prayer, "Focus", [&] {
                if (value % 2 == 0)
                    prayer->end_focus();
                else
                    prayer->set_focus(mgr.focus_end_date(), false);
            });
            break;
        case 7: file.commit(type, "Type rules", [&] { type->set_prayer_count(value % 5 - 1); }); break;
        case 8: ASSERT_EQ(mgr.delete_prayer(prayer), HVErrC_ok); break;
        case 9: add_prayer(file, random, clock); break;
        case 10: add_type(file, random); break;
        case 11:
            if (mgr.type_use_count(type->id()) == 0) {
                ASSERT_EQ(mgr.delete_prayer_type(type), HVErrC_ok);
            }
            break;
        case 12: {
            HVDPerson* person = file.vezaz.person_mgr()->find_person(prayer->person_id());
            if (person != nullptr) file.commit(person, "Contacted", [&] { person->mark_contacted(); });
            break;
        }
        default: file.commit(prayer, "Prayed", [&] { mgr.mark_prayed(0.0, prayer); }); break;
    }
}

// The passes of the database window's timers after time went by.
void pass(PrayerFile& file) { ASSERT_EQ(file.vezaz.update(0), HVErrC_ok); }

const Drawing kEvents{true, 1};

struct Seed {
    unsigned seed;
    int types;
    int prayers;
    int edits;
    Drawing drawing;
    // Saved and opened again before the edits, which begin with these.
    std::vector<int> afterOpen = {};
    // Full saves drawn among the edits after the open.
    bool saves = false;
    // Calorie and finance records changed after every edit.
    bool others = false;
};

class PrayerIncremental : public ::testing::TestWithParam<Seed> {};

// Records of the calorie counting and the finances beside the prayers.
void add_other_records(PrayerFile& file) {
    for (int i = 0; i < 2; ++i) {
        HVDMeal* meal = nullptr;
        ASSERT_EQ(file.vezaz.cal_mgr()->new_meal(meal), HVErrC_ok);
        meal->set_name("Meal " + std::to_string(i));
        HVDCalTarget* target = nullptr;
        ASSERT_EQ(file.vezaz.cal_mgr()->new_target(target), HVErrC_ok);
        target->set_name("Target " + std::to_string(i));
        HVDAccount* account = nullptr;
        ASSERT_EQ(file.vezaz.finance_mgr()->create_account(account), HVErrC_ok);
        account->set_name("Account " + std::to_string(i));
    }
}

template <class Record>
Record* nth_record(PrayerFile& file, size_t pick) {
    std::vector<Record*> found;
    for (int i = 0; i < file.vezaz.object_slot_count(); ++i) {
        Record* record = dynamic_cast<Record*>(file.vezaz.object_at(i));
        if (record != nullptr && file.vezaz.object_at(i)->state() != 'D') found.push_back(record);
    }
    return found.empty() ? nullptr : found[pick % found.size()];
}

// A calorie or finance record changed by the user, or by the calorie
// counting's own upkeep between passes, as its first pass of a day does.
void edit_other(PrayerFile& file, int kind, size_t pick, int value) {
    HVDMeal* meal = nth_record<HVDMeal>(file, pick);
    HVDCalTarget* target = nth_record<HVDCalTarget>(file, pick);
    HVDAccount* account = nth_record<HVDAccount>(file, pick);
    ASSERT_TRUE(meal != nullptr && target != nullptr && account != nullptr);
    switch (kind) {
        case 0: file.commit(meal, "Meal", [&] { meal->set_name("Meal " + std::to_string(value)); }); break;
        case 1: file.commit(target, "Target", [&] { target->set_minimum(value); }); break;
        case 2: file.commit(account, "Account", [&] { account->set_name("Account " + std::to_string(value)); }); break;
        case 3:
            meal->advance_last_update(HVDate::now() - HVDuration::from_seconds(value));
            pass(file);
            break;
        default:
            target->order();
            pass(file);
            break;
    }
}

// The clock moves on: seconds, minutes, hours, or past midnight.
void let_time_pass(PrayerFile& ours, PrayerFile& whole, HVFixedClock& clock, int value) {
    const long long steps[] = {1, 37, 1200, 3 * 3600, 86400};
    clock.advance_seconds(steps[value % 5]);
    pass(ours);
    pass(whole);
}

// Two files given the same types and prayers, each drawn by its own twin random.
void fill_twins(PrayerFile& a, std::mt19937& aRandom, PrayerFile& b, std::mt19937& bRandom, int types, int prayers,
                HVFixedClock& clock) {
    for (int t = 0; t < types; ++t) {
        add_type(a, aRandom);
        add_type(b, bRandom);
    }
    for (int p = 0; p < prayers; ++p) {
        add_prayer(a, aRandom, clock);
        add_prayer(b, bRandom, clock);
    }
}

TEST_P(PrayerIncremental, EveryEditGivesWhatTheWholePassGives) {
    const Seed& s = GetParam();
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile ours("incremental" + std::to_string(s.seed), true, s.drawing);
    PrayerFile whole("whole" + std::to_string(s.seed), false, s.drawing);
    std::mt19937 oursRandom(s.seed), wholeRandom(s.seed);
    fill_twins(ours, oursRandom, whole, wholeRandom, s.types, s.prayers, clock);
    if (s.others) {
        add_other_records(ours);
        add_other_records(whole);
    }
    pass(ours);
    pass(whole);
    ASSERT_EQ(state_of(ours), state_of(whole));
    const bool opened = !s.afterOpen.empty();
    if (opened) {
        ours.reopen();
        whole.reopen();
        ASSERT_EQ(state_of(ours), state_of(whole)) << "after the open";
    }
    std::mt19937 edits(s.seed * 7919u + 1u);
    // The edits right after the open count up to 0, where the drawn ones begin.
    const int first = -static_cast<int>(s.afterOpen.size());
    for (int e = first; e < s.edits; ++e) {
        const int kind = e < 0 ? s.afterOpen[static_cast<size_t>(e - first)]
                               : static_cast<int>(edits() % (opened ? (s.saves ? kSave : kRenumber) + 1 : kMoveEvent));
        const size_t pick = edits();
        const int value = static_cast<int>(edits() % 1000);
        if (kind >= kFirstTimeStep && kind < kMoveEvent) {
            let_time_pass(ours, whole, clock, value);
        } else {
            edit(ours, kind, pick, value, clock, oursRandom);
            edit(whole, kind, pick, value, clock, wholeRandom);
        }
        ASSERT_EQ(state_of(ours), state_of(whole)) << "after edit " << e << " of kind " << kind;
        if (!s.others) continue;
        const int otherKind = static_cast<int>(edits() % 5);
        const size_t otherPick = edits();
        const int otherValue = static_cast<int>(edits() % 100000);
        edit_other(ours, otherKind, otherPick, otherValue);
        edit_other(whole, otherKind, otherPick, otherValue);
        ASSERT_EQ(state_of(ours), state_of(whole)) << "after the other edit of edit " << e;
    }
}

// A small file of three types and thirty prayers, with calorie and finance
// records or without, saved and opened again.
void open_small_file(PrayerFile& file, HVFixedClock& clock, unsigned seed, bool others = false) {
    std::mt19937 random(seed);
    for (int t = 0; t < 3; ++t) add_type(file, random);
    for (int p = 0; p < 30; ++p) add_prayer(file, random, clock);
    if (others) add_other_records(file);
    file.reopen();
}

// A "Prayed" a second later, whose pass must start from what the last left.
void expect_prayed_builds_on_last_pass(PrayerFile& file, size_t pick, HVFixedClock& clock) {
    HVPrayerMgr& mgr = file.mgr();
    HVDPrayer* prayer = file.prayer(pick);
    const HVDPrayerType* type = mgr.find_prayer_type(prayer->type_id());
    clock.advance_seconds(1);
    ASSERT_EQ(file.vezaz.begin_edit(prayer->id(), false, -1), HVErrC_ok);
    mgr.mark_prayed(type != nullptr ? type->max_score() : 0.0, prayer);
    EXPECT_TRUE(mgr.builds_on_last_pass());
    ASSERT_EQ(file.vezaz.commit_edit(prayer->id(), "Prayed"), HVErrC_ok);
}

// The user's first and second "Prayed" after the file is opened: each pass
// starts from what the pass before it left, none goes over the whole file.
TEST(PrayerIncrementalOpen, EveryPrayedAfterAnOpenBuildsOnTheLastPass) {
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile file("prayedafteropen", true, {false, 3600});
    open_small_file(file, clock, 31u);
    for (int commit = 0; commit < 3; ++commit) {
        SCOPED_TRACE("commit " + std::to_string(commit));
        expect_prayed_builds_on_last_pass(file, static_cast<size_t>(commit) * 7u, clock);
    }
}

// A target as a file written without its order holds it, ordered again.
void order_afresh(PrayerFile& file, HVDCalTarget& target) {
    target.set_order(-1);
    pass(file);
    target.order();
}

struct ChangeBeforePass {
    const char* name;
    void (*change)(PrayerFile&);
    // A change no prayer selection reads leaves the pass to build on the last.
    bool builds;
};

// What the calorie counting changes at the first start of a day, what the
// user changes in it or in the finances, beside a change the selections do
// read: only the last makes the pass go over the whole file.
TEST(PrayerIncrementalOthers, ChangesNoSelectionReadsLeaveThePassToBuildOnTheLast) {
    const ChangeBeforePass cases[] = {
        {"meal's last update advanced",
         [](PrayerFile& f) { nth_record<HVDMeal>(f, 0)->advance_last_update(HVDate::now()); }, true},
        {"target ordered", [](PrayerFile& f) { order_afresh(f, *nth_record<HVDCalTarget>(f, 1)); }, true},
        {"meal renamed", [](PrayerFile& f) { nth_record<HVDMeal>(f, 1)->set_name("Supper"); }, true},
        {"target's minimum", [](PrayerFile& f) { nth_record<HVDCalTarget>(f, 0)->set_minimum(1200.0); }, true},
        {"account renamed", [](PrayerFile& f) { nth_record<HVDAccount>(f, 0)->set_name("Savings"); }, true},
        {"person renamed", [](PrayerFile& f) { nth_record<HVDPerson>(f, 0)->set_surname("Someone"); }, false},
    };
    for (const ChangeBeforePass& c : cases) {
        SCOPED_TRACE(c.name);
        HVFixedClock clock(kPrayerNow);
        hvtest::QuietErrors quiet;
        PrayerFile file("otherchange", true, {false, 3600});
        open_small_file(file, clock, 43u, true);
        ASSERT_TRUE(file.mgr().builds_on_last_pass());
        clock.advance_seconds(1);
        c.change(file);
        EXPECT_EQ(file.mgr().builds_on_last_pass(), c.builds);
    }
}

// The file saved one day and opened the next: the window's first pass builds
// on the open's, whatever the calorie counting's upkeep changed in between.
TEST(PrayerIncrementalOthers, TheWindowsFirstPassOfADayBuildsOnTheOpensPass) {
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile file("firstofday", true, {false, 3600});
    open_small_file(file, clock, 47u, true);
    ASSERT_EQ(file.vezaz.save(true, false, false), HVErrC_ok);
    ASSERT_EQ(file.vezaz.unload(), HVErrC_ok);
    clock.advance_seconds(86400);
    ASSERT_EQ(file.vezaz.open(file.path, false, std::string(), false, true, true), HVErrC_ok);
    EXPECT_TRUE(file.mgr().builds_on_last_pass());
}

// A type of the rules given, and a prayer of it at an urgency, prayed and
// reviewed so many hours ago (none: never reviewed).
HVDPrayerType* add_plain_type(PrayerFile& file, int prayers, int reviews) {
    HVDPrayerType* type = nullptr;
    EXPECT_EQ(file.mgr().new_prayer_type(type), HVErrC_ok);
    type->set_name("Plain");
    type->set_prayer_count(prayers);
    type->set_review_count(reviews);
    type->set_max_score(20.0);
    return type;
}

void add_plain_prayer(PrayerFile& file, HVFixedClock& clock, const HVDPrayerType& type, long long prayedHours,
                      long long reviewedHours = -1) {
    HVDPrayer* prayer = new HVDPrayer();
    ASSERT_EQ(file.vezaz.add_object(prayer, &file.vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1),
              HVErrC_ok);
    prayer->set_type(type);
    prayer->edit_schedule().set_urgency(10.0);
    const long long now = HVDate::now().to_unix_seconds();
    clock.set_unix_seconds(now - prayedHours * 3600);
    prayer->mark_prayed(type.max_score());
    if (reviewedHours >= 0) {
        clock.set_unix_seconds(now - reviewedHours * 3600);
        prayer->mark_reviewed();
    }
    clock.set_unix_seconds(now);
}

// Twin files given the same prayers, saved and opened again; then the steps
// are taken on both in turn, each pass of ours following the last.
typedef std::function<void(PrayerFile& ours, PrayerFile& whole, HVFixedClock& clock, size_t step)> TwinStep;
void expect_steps_as_whole_pass(void (*fill)(PrayerFile&, HVFixedClock&), size_t steps, const TwinStep& take) {
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile ours("plainincremental", true, kEvents);
    PrayerFile whole("plainwhole", false, kEvents);
    fill(ours, clock);
    fill(whole, clock);
    ours.reopen();
    whole.reopen();
    ASSERT_EQ(state_of(ours), state_of(whole));
    for (size_t step = 0; step < steps; ++step) {
        take(ours, whole, clock, step);
        ASSERT_EQ(state_of(ours), state_of(whole)) << "after step " << step;
    }
}

// The prayers picked are prayed in turn.
void expect_prayed_as_whole_pass(void (*fill)(PrayerFile&, HVFixedClock&), const std::vector<size_t>& picks) {
    expect_steps_as_whole_pass(fill, picks.size(), [&](PrayerFile& ours, PrayerFile& whole, HVFixedClock& clock,
                                                       size_t step) {
        std::mt19937 unused(1u);
        expect_prayed_builds_on_last_pass(ours, picks[step], clock);
        edit(whole, 0, picks[step], 0, clock, unused);
    });
}

// A type choosing one prayer a day of ten whose shares of the quota are a
// tenth each: added up in container order they come to just under one, so
// the quota is one where the exact sum, one, would make it two. Prayed a day
// and more ago, none scores at the threshold.
void fill_tenths(PrayerFile& file, HVFixedClock& clock) {
    const HVDPrayerType* type = add_plain_type(file, 1, 0);
    for (int p = 0; p < 10; ++p) add_plain_prayer(file, clock, *type, (p + 2) * 12);
}

// The quota of a followed type is the one the whole procedure adds up, also
// where the sum lies a rounding away from a whole number.
TEST(PrayerIncrementalQuota, SharesAddingUpToJustUnderAWholeNumberGiveTheWholePassesQuota) {
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile file("tenths", false, kEvents);
    fill_tenths(file, clock);
    ASSERT_EQ(file.vezaz.update(0), HVErrC_ok);
    ASSERT_EQ(file.mgr().daily_prayer_quota(file.mgr().type_at(0)->id()), 1);
    // The highest scores first: each "Prayed" covers the day's one.
    expect_prayed_as_whole_pass(&fill_tenths, {9, 8, 7, 6});
}

// Three prayers a day and twelve reviews of ten never reviewed and five
// reviewed days ago: the walk in score order asks reviews of the three it
// takes, which leaves fewer above the review threshold than are wanted, and
// the review walk goes on into those reviewed.
void fill_reviews_wanted(PrayerFile& file, HVFixedClock& clock) {
    const HVDPrayerType* type = add_plain_type(file, 3, 12);
    for (int p = 0; p < 10; ++p) add_plain_prayer(file, clock, *type, (p + 2) * 12);
    for (int p = 0; p < 5; ++p) add_plain_prayer(file, clock, *type, 30, 72 + p);
}

TEST(PrayerIncrementalQuota, ReviewsWantedBeyondThoseAboveTheThresholdGoOnBelowIt) {
    expect_prayed_as_whole_pass(&fill_reviews_wanted, {9, 8, 12, 7});
}

// Six prayers of equal score, prayed at one instant, where two a day are
// wanted: the whole procedure takes equal scores in the reverse of container
// order, so each "Prayed" hands the day's place to the next one filed before.
void fill_equal_scores(PrayerFile& file, HVFixedClock& clock) {
    const HVDPrayerType* type = add_plain_type(file, 2, 0);
    for (int p = 0; p < 6; ++p) add_plain_prayer(file, clock, *type, 48);
}

TEST(PrayerIncrementalTies, EqualScoresAreTakenInTheWholePassesOrder) {
    expect_prayed_as_whole_pass(&fill_equal_scores, {5, 4, 0, 3});
}

// Eight prayers whose review scores are equal though computed apart: the
// higher the urgency, the later the last review, a whole day per point. Three
// reviews a day are wanted, so the review walk stops among them, where the
// order of their scores, each rounded its own way, may change as the clock
// moves on; each pass must take the three the whole procedure takes then.
void fill_equal_review_scores(PrayerFile& file, HVFixedClock& clock) {
    const HVDPrayerType* type = add_plain_type(file, 0, 3);
    for (int p = 0; p < 8; ++p) {
        add_plain_prayer(file, clock, *type, 24, (8 - p) * 24 + 5);
        file.mgr().prayer_at(file.mgr().prayer_count() - 1)->edit_schedule().set_urgency(5.0 + p);
    }
}

TEST(PrayerIncrementalTies, EqualReviewScoresAreTakenInTheWholePassesOrderAsTheClockMovesOn) {
    expect_steps_as_whole_pass(&fill_equal_review_scores, 80,
                               [](PrayerFile& ours, PrayerFile& whole, HVFixedClock& clock, size_t step) {
                                   clock.advance_seconds(1 + static_cast<long long>(step * 7919 % 3000));
                                   pass(ours);
                                   pass(whole);
                               });
}

struct BetweenCommits {
    const char* name;
    bool save;
    bool verify;
    bool undoRedo;
    // Every undo and redo reads the file in full, as one that takes back a
    // change of the file's header does.
    bool readInFull;
};

// What comes between two "Prayed" of an opened file: a full save, as the
// program saves while the user is idle, an undo and a redo. None leaves the
// prayers otherwise than the steps do, so each pass builds on the one before.
TEST(PrayerIncrementalSave, EveryPrayedAfterASaveOrAnUndoBuildsOnTheLastPass) {
    const BetweenCommits cases[] = {
        {"undo and redo", false, false, true, false},
        {"undo and redo read in full", false, false, true, true},
        {"save", true, false, false, false},
        {"checked save", true, true, false, false},
        {"save, undo and redo", true, false, true, false},
        {"checked save, undo and redo read in full", true, true, true, true},
    };
    for (const BetweenCommits& c : cases) {
        SCOPED_TRACE(c.name);
        HVFixedClock clock(kPrayerNow);
        hvtest::QuietErrors quiet;
        PrayerFile file("prayedaftersave", true, {false, 3600});
        open_small_file(file, clock, 37u);
        file.vezaz.journal()->read_again_on_undo(c.readInFull);
        for (int commit = 0; commit < 3; ++commit) {
            SCOPED_TRACE("commit " + std::to_string(commit));
            expect_prayed_builds_on_last_pass(file, static_cast<size_t>(commit) * 7u, clock);
            if (c.save) { ASSERT_EQ(file.vezaz.save(true, false, c.verify), HVErrC_ok); }
            if (c.undoRedo) {
                ASSERT_EQ(file.vezaz.session()->undo(), HVErrC_ok);
                ASSERT_EQ(file.vezaz.session()->redo(), HVErrC_ok);
            }
            expect_prayed_builds_on_last_pass(file, static_cast<size_t>(commit) * 11u, clock);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrayerIncremental,
                         ::testing::Values(Seed{1u, 3, 12, 120, kEvents}, Seed{2u, 2, 20, 120, kEvents},
                                           Seed{3u, 4, 8, 120, kEvents}, Seed{4u, 1, 15, 120, kEvents},
                                           Seed{5u, 3, 25, 120, kEvents}, Seed{6u, 5, 18, 120, kEvents},
                                           // Larger types followed from one change to the next.
                                           Seed{7u, 2, 60, 200, {false, 86400}}, Seed{8u, 1, 80, 200, {false, 3600}},
                                           Seed{9u, 3, 45, 200, {false, 1}}, Seed{10u, 1, 50, 200, {false, 86400}},
                                           Seed{11u, 2, 70, 200, {false, 600}},
                                           // Followed as the clock moves on too.
                                           Seed{12u, 2, 50, 250, {false, 3600, false}},
                                           Seed{13u, 1, 90, 250, {false, 1, false}},
                                           Seed{14u, 3, 40, 250, {false, 86400, false}},
                                           Seed{15u, 2, 60, 300, {false, 3600, false, 2}},
                                           Seed{16u, 1, 80, 300, {false, 1, false, 2}},
                                           // Opened from the file, then commits of each kind, reshaping
                                           // edits (add, delete, event moved, specs changed, new type,
                                           // a prayer renumbered) and a change of type right after the open.
                                           Seed{17u, 2, 40, 120, {false, 3600}, {0, 0, 1}},
                                           Seed{18u, 3, 25, 120, kEvents, {0, 0, 0}},
                                           Seed{19u, 2, 40, 120, {false, 86400}, {9, 0, 0}},
                                           Seed{20u, 2, 30, 120, kEvents, {8, 0, 0}},
                                           Seed{21u, 3, 20, 120, kEvents, {kMoveEvent, 0, 0}},
                                           Seed{22u, 2, 40, 120, {false, 3600}, {kChangeSpecs, 0, 0}},
                                           Seed{23u, 1, 50, 120, {false, 1}, {0, kChangeSpecs, 0, 0}},
                                           Seed{24u, 3, 30, 120, kEvents, {10, 0, 3, 0}},
                                           Seed{25u, 2, 60, 200, {false, 600, false}, {0, 5, 6, 0, 0}},
                                           Seed{26u, 2, 40, 120, {false, 86400}, {0, kRenumber, 0, 0}},
                                           Seed{27u, 1, 60, 150, {false, 3600, false}, {kRenumber, 0, 0, 0}},
                                           Seed{28u, 1, 40, 60, {false, 86400, false},
                                                {kRenumber, 0, kRenumber, 0, kRenumber, 0, kRenumber, 0, 0, 0}},
                                           Seed{29u, 1, 30, 60, {false, 86400, false},
                                                {0, kRenumber, kRenumber, kRenumber, 0, 0, 0, 0, 0, 0}},
                                           // Saved among the edits, with undo and redo after some saves.
                                           Seed{30u, 2, 40, 150, {false, 3600}, {kSave, 0, 0}, true},
                                           Seed{31u, 3, 25, 150, kEvents, {0, kSave, 0}, true},
                                           Seed{32u, 1, 60, 150, {false, 86400, false}, {0, 0, kSave, 0}, true},
                                           Seed{33u, 2, 50, 200, {false, 1, false, 2}, {kSave, kSave, 0, 0}, true},
                                           // Calorie and finance records changed between the edits.
                                           Seed{34u, 2, 40, 120, {false, 3600}, {}, false, true},
                                           Seed{35u, 3, 25, 120, kEvents, {}, false, true},
                                           Seed{36u, 1, 60, 200, {false, 3600, false}, {}, false, true},
                                           Seed{37u, 2, 40, 120, {false, 86400}, {0, 0}, false, true},
                                           Seed{38u, 3, 30, 150, kEvents, {kSave, 0}, true, true},
                                           // Ties: equal stamps and few urgencies, so equal scores and
                                           // equal review scores, followed and opened again.
                                           Seed{39u, 2, 60, 200, {false, 86400, true, 8, 2}},
                                           Seed{40u, 1, 80, 200, {false, 86400, false, 8, 1}},
                                           Seed{41u, 3, 50, 200, {false, 3600, false, 8, 3}},
                                           Seed{42u, 2, 60, 150, {false, 86400, false, 8, 2}, {0, 0, kSave, 0}, true}),
                         [](const ::testing::TestParamInfo<Seed>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

// Updates and events that do not carry their prayer's person yet, as a file
// written without a pass holds them: the day check hands the person down, and
// the next pass meets those as changes the last pass made itself. The user's
// own changes to such records must still be seen by the pass after them.
struct ChildrenSeed {
    unsigned seed;
    int types;
    int prayers;
    int edits;
};

class PrayerIncrementalChildren : public ::testing::TestWithParam<ChildrenSeed> {};

HVDateSlot hours_from_now(int hours) {
    const long long start = HVDate::now().to_unix_seconds() + static_cast<long long>(hours) * 3600;
    return HVDateSlot::from_range(incremental_at(start), incremental_at(start + 3600), false);
}

void add_children(PrayerFile& file, HVDPrayer& prayer, std::mt19937& random) {
    HVDBObject* made = nullptr;
    ASSERT_EQ(file.vezaz.journal_mgr()->new_journal(&prayer, &made), HVErrC_ok);
    dynamic_cast<HVDJournal*>(made)->set_summary("An answer in part");
    if (random() % 2 != 0) return;
    ASSERT_EQ(file.vezaz.event_mgr()->new_event(&prayer, &made), HVErrC_ok);
    dynamic_cast<HVDEvent*>(made)->set_time(hours_from_now(static_cast<int>(random() % 96) - 24));
}

int new_person_id(PrayerFile& file, int value) {
    HVDPerson* person = nullptr;
    EXPECT_EQ(file.vezaz.person_mgr()->new_person(person, "Person " + std::to_string(value)), HVErrC_ok);
    return person != nullptr ? person->id() : -1;
}

// Every prayer gets an update, and an event at times that it does not plan for
// (a type of a prayer that plans is selected whole on every pass); one in two
// then gets a person its updates and events do not have.
void file_with_children(PrayerFile& file, const ChildrenSeed& s, HVFixedClock& clock) {
    std::mt19937 random(s.seed);
    for (int t = 0; t < s.types; ++t) add_type(file, random);
    for (int p = 0; p < s.prayers; ++p) add_prayer(file, random, clock);
    for (int i = 0; i < file.mgr().prayer_count(); ++i) add_children(file, *file.mgr().prayer_at(i), random);
    for (int i = 0; i < file.mgr().prayer_count(); ++i)
        if (random() % 2 == 0) file.mgr().prayer_at(i)->set_person_id(new_person_id(file, i));
}

template <class Child>
Child* first_child(PrayerFile& file, const HVDPrayer& prayer) {
    for (int i = 0; i < file.vezaz.object_slot_count(); ++i) {
        HVDBObject* record = file.vezaz.object_at(i);
        Child* child = dynamic_cast<Child*>(record);
        if (child != nullptr && record->state() != 'D' && record->parent() == &prayer) return child;
    }
    return nullptr;
}

// A prayer's changes, its update's and its event's, each committed; the
// person changed leaves the prayer's updates and events to the day check.
void edit_family(PrayerFile& file, int kind, size_t pick, int value) {
    HVPrayerMgr& mgr = file.mgr();
    HVDPrayer* prayer = file.prayer(pick);
    HVDJournal* update = first_child<HVDJournal>(file, *prayer);
    HVDEvent* event = first_child<HVDEvent>(file, *prayer);
    switch (kind) {
        case 0: {
            const HVDPrayerType* type = mgr.find_prayer_type(prayer->type_id());
            file.commit(prayer, "Prayed", [&] { mgr.mark_prayed(type != nullptr ? type->max_score() : 0.0, prayer); });
            break;
        }
        case 1: {
            const int person = new_person_id(file, value);
            file.commit(prayer, "Person", [&] { prayer->set_person_id(person); });
            break;
        }
        case 2:
            if (event != nullptr)
                file.commit(event, "Event", [&] { event->set_time(hours_from_now(value % 96 - 24)); });
            break;
        case 3:
            if (update != nullptr)
                file.commit(update, "Update", [&] { update->set_text("Heard back " + std::to_string(value)); });
            break;
        default: file.commit(prayer, "Urgency", [&] { prayer->edit_schedule().set_urgency(1.0 + value % 20); }); break;
    }
}

TEST_P(PrayerIncrementalChildren, EveryEditAfterTheDayCheckHandedPeopleDownGivesWhatTheWholePassGives) {
    const ChildrenSeed& s = GetParam();
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    const Drawing drawing{false, 3600};
    PrayerFile ours("children" + std::to_string(s.seed), true, drawing);
    PrayerFile whole("childrenwhole" + std::to_string(s.seed), false, drawing);
    file_with_children(ours, s, clock);
    file_with_children(whole, s, clock);
    // Written as made, the open's pass hands the people down.
    ours.reopen();
    whole.reopen();
    ASSERT_EQ(state_of(ours), state_of(whole)) << "after the open";
    std::mt19937 edits(s.seed * 104729u + 3u);
    for (int e = 0; e < s.edits; ++e) {
        const int kind = static_cast<int>(edits() % 6);
        const size_t pick = edits();
        const int value = static_cast<int>(edits() % 1000);
        if (kind == 5) {
            let_time_pass(ours, whole, clock, value);
        } else {
            edit_family(ours, kind, pick, value);
            edit_family(whole, kind, pick, value);
        }
        ASSERT_EQ(state_of(ours), state_of(whole)) << "after edit " << e << " of kind " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrayerIncrementalChildren,
                         ::testing::Values(ChildrenSeed{41u, 2, 20, 80}, ChildrenSeed{42u, 3, 30, 80},
                                           ChildrenSeed{43u, 1, 25, 80}, ChildrenSeed{44u, 4, 16, 80},
                                           ChildrenSeed{45u, 2, 40, 80}, ChildrenSeed{46u, 3, 12, 80}),
                         [](const ::testing::TestParamInfo<ChildrenSeed>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

// Each prayer is checked for the day just before the selection reads it: the
// whole procedure must give what selecting gives after every prayer was
// checked for the day first, as the clock moves on over schedules that repeat
// and plan for events.
struct DayCheckSeed {
    unsigned seed;
    int types;
    int prayers;
    int steps;
};

class PrayerDayCheckFirst : public ::testing::TestWithParam<DayCheckSeed> {};

void check_every_prayer_then_select(PrayerFile& file) {
    HVPrayerMgr& mgr = file.mgr();
    for (int i = 0; i < mgr.prayer_count(); ++i) {
        HVDPrayer& prayer = *mgr.prayer_at(i);
        ASSERT_EQ(prayer.day_check(mgr.find_prayer_type(prayer.type_id())), HVErrC_ok);
    }
    ASSERT_EQ(mgr.auto_select(), HVErrC_ok);
}

TEST_P(PrayerDayCheckFirst, TheWholePassGivesWhatSelectingAfterEveryDayCheckGives) {
    const DayCheckSeed& s = GetParam();
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile ours("daycheckpass" + std::to_string(s.seed), false, kEvents);
    PrayerFile plain("daycheckfirst" + std::to_string(s.seed), false, kEvents);
    std::mt19937 oursRandom(s.seed), plainRandom(s.seed);
    fill_twins(ours, oursRandom, plain, plainRandom, s.types, s.prayers, clock);
    // A default that names a type: neither way has one to repair.
    ASSERT_GT(ours.mgr().type_count(), 0);
    ours.mgr().set_default_type(ours.mgr().type_at(0)->id());
    plain.mgr().set_default_type(plain.mgr().type_at(0)->id());
    std::mt19937 steps(s.seed * 104729u + 3u);
    const long long lengths[] = {1, 1200, 3 * 3600, 11 * 3600, 86400, 3 * 86400};
    for (int step = 0; step < s.steps; ++step) {
        ASSERT_EQ(ours.mgr().daily_update(0), HVErrC_ok);
        check_every_prayer_then_select(plain);
        ASSERT_EQ(state_of(ours), state_of(plain)) << "after step " << step;
        clock.advance_seconds(lengths[steps() % 6]);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrayerDayCheckFirst,
                         ::testing::Values(DayCheckSeed{51u, 3, 30, 12}, DayCheckSeed{52u, 1, 40, 12},
                                           DayCheckSeed{53u, 4, 24, 12}, DayCheckSeed{54u, 2, 50, 12}),
                         [](const ::testing::TestParamInfo<DayCheckSeed>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

// A whole pass settles each type's bucket in its walk, from what the
// selection just read: every bucket must be what settling it from the records
// alone gives once the selection is over, as the file is edited and the clock
// moves on.
struct SettleSeed {
    unsigned seed;
    int types;
    int prayers;
    int steps;
    Drawing drawing;
};

class PrayerSettledInTheWalk : public ::testing::TestWithParam<SettleSeed> {};

std::string pass_text(PrayerFile& file) {
    std::ostringstream out;
    file.mgr().dump_pass(out, 0);
    return out.str();
}

size_t mirrors_in(const std::string& text) {
    size_t count = 0;
    for (size_t at = text.find("HVPrayerMirror"); at != std::string::npos; at = text.find("HVPrayerMirror", at + 1))
        ++count;
    return count;
}

TEST_P(PrayerSettledInTheWalk, EveryBucketIsWhatSettlingFromTheRecordsGives) {
    const SettleSeed& s = GetParam();
    HVFixedClock clock(kPrayerNow);
    hvtest::QuietErrors quiet;
    PrayerFile file("settle" + std::to_string(s.seed), true, s.drawing);
    std::mt19937 random(s.seed);
    for (int t = 0; t < s.types; ++t) add_type(file, random);
    for (int p = 0; p < s.prayers; ++p) add_prayer(file, random, clock);
    std::mt19937 steps(s.seed * 15485863u + 5u);
    const long long lengths[] = {1, 1200, 3 * 3600, 11 * 3600, 86400};
    size_t mirrors = 0;
    for (int step = 0; step < s.steps; ++step) {
        // Nothing to build on: the pass is whole (and the only one: the
        // vezaz's second call would build on it).
        file.mgr().after_resolve();
        ASSERT_EQ(file.mgr().recalculate(0), HVErrC_ok);
        const std::string walked = pass_text(file);
        file.mgr().settle_from_records();
        ASSERT_EQ(walked, pass_text(file)) << "after step " << step;
        mirrors += mirrors_in(walked);
        const size_t pick = steps();
        const int value = static_cast<int>(steps() % 1000);
        edit(file, static_cast<int>(steps() % kFirstTimeStep), pick, value, clock, random);
        clock.advance_seconds(lengths[steps() % 5]);
    }
    EXPECT_GT(mirrors, 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrayerSettledInTheWalk,
                         ::testing::Values(SettleSeed{61u, 3, 30, 20, kEvents}, SettleSeed{62u, 2, 50, 20, {false, 3600}},
                                           SettleSeed{63u, 4, 40, 20, {false, 86400, false}},
                                           SettleSeed{64u, 1, 60, 20, {false, 1, false, 2}},
                                           SettleSeed{65u, 3, 45, 20, {false, 600}},
                                           // Many reviewed prayers to a type, their review scores tied
                                           // or close: the review order's check meets every kind of neighbour.
                                           SettleSeed{66u, 1, 90, 20, {false, 3600, false}},
                                           SettleSeed{67u, 2, 80, 20, {false, 86400, false, 3}},
                                           SettleSeed{68u, 1, 70, 20, {false, 1, false}}),
                         [](const ::testing::TestParamInfo<SettleSeed>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
