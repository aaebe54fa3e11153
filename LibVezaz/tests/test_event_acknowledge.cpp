// Acknowledging an event, and the events that are never acknowledged.
#include <gtest/gtest.h>

#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/eventtestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"

#include <string>

using eventtest::at;
using eventtest::slot;

namespace {

struct Case {
    const char* what;
    HVDate now;
    HVDate ack;  // end of time: never acknowledged
    bool acknowledged;
};

// Runs each case on an event of that slot with the clock at the case's now.
void check(const HVDateSlot& time, const Case* cases, size_t count) {
    HVFixedClock clock(at(0, 0, 0));
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        HVDEvent event;
        event.set_time(time);
        event.seldom_to_change().m_ackTime = c.ack;
        clock.set_date(c.now);
        EXPECT_EQ(event.is_acknowledged(), c.acknowledged) << c.what;
    }
}

const HVDate kNever = HVDate::end_of_time();

// Today 10:00 to 11:00.
TEST(EventAcknowledge, AcknowledgingSilencesUntilTheNextThreshold) {
    const Case cases[] = {
        {"two days before", at(-2, 12, 0), kNever, true},
        {"start of the day before", at(-1, 0, 0), kNever, false},
        {"acknowledged the day before, same day", at(-1, 20, 0), at(-1, 8, 0), true},
        {"acknowledged the day before, next midnight", at(0, 0, 0), at(-1, 8, 0), false},
        {"acknowledged 08:30, at 08:59", at(0, 8, 59), at(0, 8, 30), true},
        {"acknowledged 08:30, at 09:00", at(0, 9, 0), at(0, 8, 30), false},
        {"acknowledged 09:30, at 09:59", at(0, 9, 59), at(0, 9, 30), true},
        {"acknowledged 09:30, at 10:00", at(0, 10, 0), at(0, 9, 30), false},
        {"acknowledged 10:05, at 10:30", at(0, 10, 30), at(0, 10, 5), true},
        {"acknowledged 10:05, at 11:00", at(0, 11, 0), at(0, 10, 5), false},
        {"acknowledged 11:30, at 12:00", at(0, 12, 0), at(0, 11, 30), false},
    };
    check(slot(at(0, 10, 0), at(0, 11, 0)), cases, sizeof cases / sizeof cases[0]);
}

// A one-date event: once started it stays due however often it is acknowledged.
TEST(EventAcknowledge, AOneDateEventThatStartedIsNeverAcknowledged) {
    const Case cases[] = {
        {"before, acknowledged", at(0, 9, 30), at(0, 9, 10), true},
        {"at the start, acknowledged after", at(0, 10, 0), at(0, 10, 0), false},
        {"later, acknowledged", at(0, 15, 0), at(0, 14, 59), false},
    };
    check(slot(at(0, 10, 0), at(0, 10, 0)), cases, sizeof cases / sizeof cases[0]);
}

TEST(EventAcknowledge, AnEventWithoutAStartNeverReminds) {
    const Case cases[] = {{"no start", at(0, 10, 0), kNever, true}};
    HVDateSlot none;
    none.set_end_of_time();
    check(none, cases, 1);
}

// A start with no valid end: due from the start on, acknowledged or not.
TEST(EventAcknowledge, AStartedEventWithoutAnEndIsNeverAcknowledged) {
    const Case cases[] = {
        {"before the start", at(0, 9, 30), at(0, 9, 10), true},
        {"after the start", at(0, 11, 0), at(0, 10, 30), false},
    };
    HVDateSlot open = slot(at(0, 10, 0), at(0, 10, 0));
    open.m_end = HVDate::end_of_time();
    check(open, cases, sizeof cases / sizeof cases[0]);
}

}  // namespace
