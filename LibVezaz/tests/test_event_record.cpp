// The event record: its stored form and rule, copies, the dump, completing it, past and order.
#include <gtest/gtest.h>

#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvprogress.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/tests/eventtestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "tests/support/errorcapturetestsupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using eventtest::at;
using eventtest::slot;

namespace {

// Checks a single event record without a manager: what it writes and reads, how it copies and
// dumps, and how completing, being past and ordering work. Events are compared mostly through
// their written text, which covers the fields no test names. The helpers write at the version
// given here, while reading takes the version of the text, so older forms can be read and written
// anew. The fixture holds the clock at noon of day 0, on which the past checks depend.
const int kVersion = 15;

std::string written(const HVObject& object) {
    std::string text;
    object.write_to_text(text, kVersion);
    return text;
}

// Hands the new object to the caller as an event. An object of another class is deleted here and
// the result is null, as it is when nothing was made, so callers assert on the pointer first.
std::unique_ptr<HVDEvent> read_event(const std::string& text, int version) {
    HVObject* made = nullptr;
    HVObject::read_new_from_text(text, &made, version);
    auto* event = dynamic_cast<HVDEvent*>(made);
    if (event == nullptr) delete made;
    return std::unique_ptr<HVDEvent>(event);
}

// Gives the event a rule whose next occurrence after day 0 is day 7. The ASSERT macros return from
// this helper, which is why it must be void.
void set_weekly(HVDEvent& event) {
    ASSERT_FALSE(is_error(event.repeat().read_text("T=3@N=1@D=2@A=36000;")));
    ASSERT_TRUE(event.repeat().is_repeating());
}

class EventRecord : public ::testing::Test {
protected:
    hvtest::QuietErrors m_quiet;
    HVFixedClock m_clock{at(0, 12, 0)};
};

// The rule must carry the same capabilities as the event's default, 2, right from construction.
// Creating without a source gives a new object that the caller owns.
TEST_F(EventRecord, NewEventIsKindAWithEventCapabilitiesAndNoRepeat) {
    HVDEvent event;
    EXPECT_EQ(event.kind(), 'A');
    EXPECT_FALSE(event.repeat().is_repeating());
    EXPECT_EQ(event.default_capabilities(), 2);
    EXPECT_EQ(event.repeat().capabilities(), 2);
    HVObject* made = nullptr;
    ASSERT_EQ(HVDEvent::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(owned->class_id(), event.class_id());
}

TEST_F(EventRecord, NewEventWritesOnlyItsStoredRecordLines) {
    HVDEvent event;
    const std::vector<std::string> lines = hvtest::lines_of(written(event));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "{HVDEvent");
    EXPECT_EQ(lines.back(), "}");
    // Checks the lines between the opening and closing ones; rfind with position 0 matches only at
    // the start of the line, so each must begin with "d+".
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("d+", 0), 0u) << lines[i];
}

// Each fixture read at its version and written at the current one gives the
// golden text; the current form reads back to itself.
TEST_F(EventRecord, StoredFormsRoundTrip) {
    struct Case {
        const char* input;
        int version;
        const char* golden;
    };
    // The version 9 text has a golden of its own because writing brings it to the current form.
    // The other two are their own goldens, so any change to the written form shows up here.
    const Case cases[] = {
        {"event_v15.txt", 15, "event_v15.txt"},
        {"event_v9.txt", 9, "event_v9_as_v15.txt"},
        {"event_norule_v15.txt", 15, "event_norule_v15.txt"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HVDEvent> event = read_event(eventtest::fixture(c.input), c.version);
        ASSERT_NE(event, nullptr) << c.input;
        // Reading replaces the rule's content, but the capabilities the event gave it must
        // survive.
        EXPECT_EQ(event->repeat().capabilities(), 2) << c.input;
        EXPECT_EQ(written(*event), eventtest::fixture(c.golden)) << c.input;
    }
}

// The stored time equals day 0 of the test helpers, so that day has to stay the date held in the
// fixture text.
TEST_F(EventRecord, StoredRuleAndEntryFieldsAreRead) {
    std::unique_ptr<HVDEvent> event = read_event(eventtest::fixture("event_v15.txt"), 15);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->summary(), "Dentist");
    EXPECT_TRUE(event->repeat().is_repeating());
    EXPECT_EQ(event->time(), slot(at(0, 10, 0), at(0, 11, 0)));
}

// The bad part Q comes after N=4, so the interval read before it is kept. The summary stands on
// the line after the rule, which shows that reading went on past the failure; the failure itself
// is left as the current error message.
TEST_F(EventRecord, ARuleThatDoesNotReadLeavesTheEventReadable) {
    const std::string text = "{HVDEvent\n!rp!T=2@N=4@Q=1;\n!E+s!Dentist\n}\n";
    std::unique_ptr<HVDEvent> event = read_event(text, kVersion);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->summary(), "Dentist");
    EXPECT_EQ(event->repeat().interval(), 4);
    EXPECT_EQ(HVError::instance()->current_message(0), "I do not understand Q in T=2@N=4@Q=1;");
}

// The named fields are compared first for a clear failure, then the written texts, which also
// catch a stored field the copy missed.
TEST_F(EventRecord, CopyTakesTheRuleAndTheEntryFields) {
    HVDEvent event;
    event.set_summary("Dentist");
    event.set_time(slot(at(0, 10, 0), at(0, 11, 0)));
    set_weekly(event);
    HVObject* made = nullptr;
    ASSERT_EQ(HVDEvent::create(&made, &event), HVErrC_ok);
    std::unique_ptr<HVObject> owned(made);
    auto* copy = dynamic_cast<HVDEvent*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->summary(), "Dentist");
    EXPECT_EQ(copy->time(), event.time());
    EXPECT_TRUE(copy->repeat() == event.repeat());
    EXPECT_EQ(written(*copy), written(event));
}

// The source is a valid object of another class, a repeat rule. The refusal is thrown, and the
// result pointer stays null.
TEST_F(EventRecord, CreateFromAnotherClassIsRefused) {
    HVDateRepeat rule;
    HVObject* made = nullptr;
    const std::string message = hvtest::thrown_message([&] { HVDEvent::create(&made, &rule); });
    EXPECT_EQ(message, "Dynamic cast to HVDEvent failed.");
    EXPECT_EQ(made, nullptr);
}

TEST_F(EventRecord, DumpShowsTheRuleThenTheEntryPart) {
    HVDEvent event;
    std::ostringstream out;
    event.dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "HVDEvent");
    EXPECT_EQ(lines[1], " repeat");
    EXPECT_EQ(lines[2], "    HVDateRepeat");
    // Looks for the base heading instead of using a fixed line, since the rule's dump above it may
    // vary in length. If the heading is missing, base ends at the line count and the assert below
    // stops the test.
    size_t base = 0;
    while (base < lines.size() && lines[base] != " Base Class") ++base;
    ASSERT_LT(base + 1, lines.size());
    EXPECT_EQ(lines[base + 1], "    HVDEntry");
}

// Without a rule there is no next occurrence to move to, so the event keeps its time and stays
// complete.
TEST_F(EventRecord, CompletingANonRepeatingEventLeavesItComplete) {
    HVDEvent event;
    event.set_time(slot(at(0, 10, 0), at(0, 11, 0)));
    ASSERT_EQ(event.complete(at(0, 12, 0)), HVErrC_ok);
    EXPECT_TRUE(event.is_complete());
    EXPECT_EQ(event.time(), slot(at(0, 10, 0), at(0, 11, 0)));
}

// Completing at noon on day 0 moves the 10:00 to 11:00 slot to day 7 with its length kept. The
// completion goes back to 0, so the new occurrence starts out open.
TEST_F(EventRecord, CompletingAWeeklyEventMovesItToTheNextOccurrence) {
    HVDEvent event;
    event.set_time(slot(at(0, 10, 0), at(0, 11, 0)));
    set_weekly(event);
    ASSERT_EQ(event.complete(at(0, 12, 0)), HVErrC_ok);
    EXPECT_FALSE(event.is_complete());
    EXPECT_EQ(event.seldom().m_duration.orig.completion(), 0.0);
    EXPECT_EQ(event.time().m_start, at(7, 10, 0));
    EXPECT_EQ(event.time().m_end, at(7, 11, 0));
}

TEST_F(EventRecord, IsPastLooksAtTheEndThenTheStart) {
    struct Case {
        HVDate start;
        HVDate end;
        bool past;
    };
    // Against noon, an end at 11:00 is past and one at 13:00 is not, though that event began at
    // 10:00. With no valid end the start decides in the same way, and an event with neither counts
    // as past.
    const Case cases[] = {
        {at(0, 10, 0), at(0, 11, 0), true},
        {at(0, 10, 0), at(0, 13, 0), false},
        {at(0, 11, 0), HVDate::end_of_time(), true},
        {at(0, 13, 0), HVDate::end_of_time(), false},
        {HVDate::end_of_time(), HVDate::end_of_time(), true},
    };
    for (const Case& c : cases) {
        HVDEvent event;
        // The two dates are put straight into the stored slot without set_time, so each half holds
        // just what the case gives.
        event.m_time.orig.m_start = c.start;
        event.m_time.orig.m_end = c.end;
        EXPECT_EQ(event.is_past(), c.past) << c.start << " " << c.end;
    }
}

// Gives 1 when the first event sorts before the second and 0 otherwise. Equal starts at 10:00 are
// settled by the end, 11:00 before 12:00. An event compared with itself gives 0, as a strict order
// for sorting requires.
TEST_F(EventRecord, ByTimeOrdersByStartThenEnd) {
    HVDEvent early;
    HVDEvent late;
    HVDEvent longer;
    early.set_time(slot(at(0, 9, 0), at(0, 10, 0)));
    late.set_time(slot(at(0, 10, 0), at(0, 11, 0)));
    longer.set_time(slot(at(0, 10, 0), at(0, 12, 0)));
    EXPECT_EQ(HVDEvent::by_time(&early, &late), 1);
    EXPECT_EQ(HVDEvent::by_time(&late, &early), 0);
    EXPECT_EQ(HVDEvent::by_time(&late, &longer), 1);
    EXPECT_EQ(HVDEvent::by_time(&late, &late), 0);
}

}  // namespace
