// The event manager: new events filed, look-ups, reminders, pending events and sequences.
#include <gtest/gtest.h>

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdbcontainerbase.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/tests/eventtestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hveventdata.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "tests/support/errorcapturetestsupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using eventtest::at;
using eventtest::slot;

namespace {

// Runs the event manager against a whole vezaz held in memory, under a clock fixed at noon of day
// 0. Events go in through new_event, which files them, and tests then read them back by id, by
// container, as pending events or as reminders. What counts as due depends on the clock, so tests
// move it or place events around noon. The clock is declared before the vezaz, so the fixed time
// holds while the vezaz is built and destroyed. The sequence tests build a fresh vezaz for each
// case instead, so that the counts cover that case's records alone.
class EventManager : public ::testing::Test {
protected:
    HVEventMgr& mgr() { return *m_vezaz.event_mgr(); }

    // Files the event first and sets its summary and time afterwards, on the record the manager
    // already holds. Gives nullptr when the made record is not an event; the EXPECT before it
    // records a failure but doesn't stop the test.
    HVDEvent* add_event(const std::string& summary, const HVDateSlot& time) {
        HVDBObject* made = nullptr;
        EXPECT_EQ(mgr().new_event(&m_vezaz, &made), HVErrC_ok);
        auto* event = dynamic_cast<HVDEvent*>(made);
        if (event == nullptr) return nullptr;
        event->set_summary(summary);
        event->set_time(time);
        return event;
    }

    // Passes the invalid slot, which stands for no time window, and copies the pointers out so
    // that tests can compare them with what add_event returned.
    std::vector<HVDEvent*> all_pending() {
        HVPtrArray<HVDEvent> list(false);
        mgr().pending_events(list, HVDateSlot::s_invalid);
        std::vector<HVDEvent*> events;
        for (int i = 0; i < list.size(); ++i) events.push_back(list.at(i));
        return events;
    }

    hvtest::QuietErrors m_quiet;
    HVFixedClock m_clock{at(0, 12, 0)};
    HVVezaz m_vezaz{"HarvoltVezaz"};
};

// The same record must be found in two containers, "a" of its parent and "DB:a", and by its id.
TEST_F(EventManager, NewEventIsFiledUnderItsParentAndInTheIndexOfAllEvents) {
    HVDEvent* event = add_event("Dentist", slot(at(0, 10, 0), at(0, 11, 0)));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->parent(), &m_vezaz);
    EXPECT_EQ(event->member_tag(), "a");
    ASSERT_NE(m_vezaz.find_container("a"), nullptr);
    EXPECT_EQ(m_vezaz.find_container("a")->count_by_member_tag("a"), 1);
    EXPECT_EQ(m_vezaz.find_container("DB:a")->count_by_member_tag("a"), 1);
    EXPECT_EQ(mgr().find_event(event->id()), event);
}

// A journal has no container for tag "a", so filing under it throws.
TEST_F(EventManager, AnEventThatCannotBeFiledIsNotHandedBack) {
    HVDBObject* journal = nullptr;
    ASSERT_EQ(m_vezaz.journal_mgr()->new_journal(&m_vezaz, &journal), HVErrC_ok);
    ASSERT_NE(journal, nullptr);
    // Starts out pointing at the journal, so the null check below proves that new_event clears the
    // result itself when it fails.
    HVDBObject* made = journal;
    const HVErrDetails thrown = hvtest::thrown_detail([&] { mgr().new_event(journal, &made); });
    EXPECT_EQ(thrown.message(0), "The parent container tag a could not be located.");
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(all_pending().empty());
}

// An id that belongs to a journal and an id given to nothing get the same answer, nullptr, and
// neither look-up leaves an error behind.
TEST_F(EventManager, FindEventAnswersOnlyEvents) {
    HVDBObject* journal = nullptr;
    ASSERT_EQ(m_vezaz.journal_mgr()->new_journal(&m_vezaz, &journal), HVErrC_ok);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(mgr().find_event(journal->id()), nullptr);
    EXPECT_EQ(mgr().find_event(987654), nullptr);
    EXPECT_FALSE(HVError::instance()->has_detail());
}

TEST_F(EventManager, ContainerRefusesARecordThatIsNotAnEvent) {
    HVDJournal journal;
    // The refusal names the record by its id, so the journal gets a known one.
    journal.set_id(42, HVDate::now(), true);
    HVEventData data;
    const std::string message = hvtest::thrown_message([&] { data.m_events.add(&journal); });
    EXPECT_EQ(message, "Could not cast object ID 42 to HVDBObject.");
    EXPECT_EQ(data.m_events.size(), 0);
}

// Seven events cover both edges of the reminder window and the two ways an event drops out of it.
TEST_F(EventManager, RemindersOfTodayAndOfTheLastTwoWeeks) {
    struct Made {
        const char* summary;
        HVDateSlot time;
    };
    // With noon as now, Dentist has already started and Dinner is still to come today. The oldest
    // start kept is midnight 14 days back; one an hour before the end of the day before that is
    // left out. Later checks pick events by their position here, so the order matters.
    const Made made[] = {
        {"Dentist", slot(at(0, 8, 0), at(0, 9, 0))},
        {"Dinner", slot(at(0, 20, 0), at(0, 21, 0))},
        {"Tomorrow", slot(at(1, 10, 0), at(1, 11, 0))},
        {"Too old", slot(at(-15, 23, 0), at(-15, 23, 0))},
        {"Oldest kept", slot(at(-14, 0, 0), at(-14, 0, 0))},
        {"Done", slot(at(0, 9, 0), at(0, 9, 0))},
        {"Acknowledged", slot(at(0, 20, 0), at(0, 21, 0))},
    };
    std::vector<HVDEvent*> events;
    for (const Made& m : made) events.push_back(add_event(m.summary, m.time));
    ASSERT_EQ(events[5]->complete(HVDate::now()), HVErrC_ok);
    // The clock goes back to 11:30 for the acknowledgement and then returns to noon. Dinner-time
    // events reach their next threshold at 19:00, an hour before the start, so this one is still
    // silent at 12:00.
    m_clock.set_date(at(0, 11, 30));
    events[6]->acknowledge();
    m_clock.set_date(at(0, 12, 0));

    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(mgr().notifications());
    ASSERT_NE(items, nullptr);
    struct Expected {
        HVDEvent* event;
        const char* message;
        int scheme;
        double priority;
    };
    // Events that have started give "Event Now" with priority 200, and one later today gives
    // "Event Today" with priority 50. The rows stand in the order the manager must return them.
    const Expected expected[] = {
        {events[0], "Event Now: Dentist", 3001, 200.0},
        {events[1], "Event Today: Dinner", 3000, 50.0},
        {events[4], "Event Now: Oldest kept", 3001, 200.0},
    };
    // Stops the test on a wrong size, since the loop uses the same index into the three expected
    // rows.
    ASSERT_EQ(items->size(), 3);
    for (int i = 0; i < items->size(); ++i) {
        const HVNotifyItem& item = *items->at(i);
        EXPECT_EQ(item.m_message, expected[i].message);
        EXPECT_EQ(item.m_scheme, expected[i].scheme) << item.m_message;
        EXPECT_EQ(item.m_priority, expected[i].priority) << item.m_message;
        EXPECT_TRUE(item.m_objectId == HVId(expected[i].event->id(), -1, -1)) << item.m_message;
        EXPECT_TRUE(item.m_schedule.is_end_of_time()) << item.m_message;
    }
}

// Without a window, a start on any day may qualify, yet only tomorrow's event is listed: the one a
// week away hasn't reached its first threshold, the midnight that begins the day before it, and so
// counts as acknowledged.
TEST_F(EventManager, PendingWithoutAWindowTakesEveryStartButNotTheAcknowledged) {
    HVDEvent* tomorrow = add_event("Tomorrow", slot(at(1, 10, 0), at(1, 11, 0)));
    add_event("Next week", slot(at(7, 10, 0), at(7, 11, 0)));
    const std::vector<HVDEvent*> pending = all_pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0], tomorrow);
    HVPtrArray<HVDEvent> today(false);
    // Tomorrow 10:00 lies outside today's 00:00 to 23:59, so the window removes the one event that
    // was pending.
    mgr().pending_events(today, slot(at(0, 0, 0), at(0, 23, 59)));
    EXPECT_EQ(today.size(), 0);
}

// Copies on the days that follow, one per occurrence after the event's own, as
// many as the count allows and the rule gives.
TEST_F(EventManager, SequenceOfARepeatingEventMakesSingleEventsOnItsNextOccurrences) {
    struct Case {
        const char* rule;
        HVDate ruleEnd;  // end of time: none
        int count;
        std::vector<int> days;
    };
    // The count includes the event itself: 5 gives four copies, on days 1 to 4, and 1 gives none.
    // An end at 23:00 on day 2 cuts the same rule to days 1 and 2, because the day 3 occurrence at
    // 10:00 falls after it. The third rule steps by a week, so 3 gives days 7 and 14.
    const Case cases[] = {
        {"T=2@N=1@A=36000;", HVDate::end_of_time(), 5, {1, 2, 3, 4}},
        {"T=2@N=1@A=36000;", at(2, 23, 0), 5, {1, 2}},
        {"T=3@N=1@D=2@A=36000;", HVDate::end_of_time(), 3, {7, 14}},
        {"T=2@N=1@A=36000;", HVDate::end_of_time(), 1, {}},
    };
    for (const Case& c : cases) {
        HVVezaz vezaz("HarvoltVezaz");
        HVDBObject* made = nullptr;
        ASSERT_EQ(vezaz.event_mgr()->new_event(&vezaz, &made), HVErrC_ok);
        auto* event = static_cast<HVDEvent*>(made);
        event->set_summary("Walk");
        event->set_time(slot(at(0, 10, 0), at(0, 11, 0)));
        ASSERT_FALSE(is_error(event->repeat().read_text(c.rule)));
        // End of time is not a valid date, so those cases leave the rule open-ended.
        if (c.ruleEnd.is_valid()) event->repeat().set_end(c.ruleEnd, false);
        ASSERT_EQ(vezaz.event_mgr()->make_sequence(event, c.count, true, false), HVErrC_ok) << c.rule;
        // Once the copies exist the original must stop repeating too, or its rule would produce
        // the same days again.
        EXPECT_FALSE(event->repeat().is_repeating()) << c.rule;
        std::vector<HVDBObject*> records;
        vezaz.find_container("DB:a")->collect_by_member_tag("a", records);
        // One record more than the expected days, for the original, which comes first; copy i is
        // therefore at i + 1.
        ASSERT_EQ(records.size(), c.days.size() + 1) << c.rule << " " << c.count;
        EXPECT_EQ(records[0], event);
        for (size_t i = 0; i < c.days.size(); ++i) {
            auto* copy = dynamic_cast<HVDEvent*>(records[i + 1]);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->summary(), "Walk");
            EXPECT_EQ(copy->time(), slot(at(c.days[i], 10, 0), at(c.days[i], 11, 0))) << c.rule << " " << i;
            EXPECT_FALSE(copy->repeat().is_repeating()) << c.rule;
        }
    }
}

// Two ways to reach plain copies: a rule that does not repeat though following is asked for, and a
// repeating rule that the caller chooses not to follow.
TEST_F(EventManager, SequenceWithoutFollowingTheRuleCopiesTheSameTime) {
    struct Case {
        const char* rule;
        bool follow;
    };
    const Case cases[] = {{"T=0;", true}, {"T=2@N=1@A=36000;", false}};
    for (const Case& c : cases) {
        HVVezaz vezaz("HarvoltVezaz");
        HVDBObject* made = nullptr;
        ASSERT_EQ(vezaz.event_mgr()->new_event(&vezaz, &made), HVErrC_ok);
        auto* event = static_cast<HVDEvent*>(made);
        event->set_summary("Call");
        event->set_time(slot(at(0, 10, 0), at(0, 11, 0)));
        event->repeat().read_text(c.rule);
        // Taken before the sequence is made, to show below that the rule is left as it was, unlike
        // when it is followed.
        const bool repeating = event->repeat().is_repeating();
        ASSERT_EQ(vezaz.event_mgr()->make_sequence(event, 3, c.follow, false), HVErrC_ok) << c.rule;
        std::vector<HVDBObject*> records;
        vezaz.find_container("DB:a")->collect_by_member_tag("a", records);
        // Three records in all, the original and two copies; the loop below checks the original
        // along with them.
        ASSERT_EQ(records.size(), 3u) << c.rule;
        for (HVDBObject* record : records) {
            auto* copy = static_cast<HVDEvent*>(record);
            EXPECT_EQ(copy->time(), event->time()) << c.rule;
            EXPECT_EQ(copy->summary(), "Call") << c.rule;
        }
        EXPECT_EQ(event->repeat().is_repeating(), repeating) << c.rule;
    }
}

// The base class is named one level deeper than the manager, while empty event data dumps its own
// name alone.
TEST_F(EventManager, DumpNamesTheManagerThenItsBase) {
    std::ostringstream out;
    mgr().dump(out, 0);
    EXPECT_EQ(out.str(), "HVEventMgr\n Base Class\n    HVVezazMgr\n");
    std::ostringstream data;
    HVEventData().dump(data, 0);
    EXPECT_EQ(data.str(), "HVEventData\n");
}

}  // namespace
