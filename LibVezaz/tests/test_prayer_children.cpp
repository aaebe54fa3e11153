// A prayer's updates and events: soon, their orders, the day check, the upgrade of old updates
// and the archived details.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

using namespace prayertest;

namespace {

// A vezaz loaded without a file, with one prayer filed under it; the prayer's
// children are added through the database as the program adds them.
class PrayerChildren : public ::testing::Test {
protected:
    void SetUp() override {
        m_vezaz.reset(new HVVezaz("HarvoltPrayer"));
        // Turns a thrown error into a test failure that shows its message.
        try {
            ASSERT_FALSE(is_error(m_vezaz->create(std::string(), false)));
        } catch (const HVErrDetails& details) {
            FAIL() << details.message(0);
        }
        // The prayer goes to the vezaz, and the tests keep a plain pointer to it without deleting
        // it.
        m_prayer = new HVDPrayer();
        ASSERT_FALSE(is_error(m_vezaz->add_object(m_prayer, m_vezaz.get(), "y", "y", -1, std::string(), -1)));
    }

    // The time is set before the event is filed. start and end may be equal. On failure the test
    // is marked as failed and null is returned.
    HVDEvent* add_event(const HVDate& start, const HVDate& end) {
        HVDEvent* event = new HVDEvent();
        event->set_time(HVDateSlot::from_range(start, end, false));
        if (is_error(m_vezaz->add_object(event, m_prayer, "a", "a", -1, std::string(), -1))) {
            ADD_FAILURE() << "event not added";
            return nullptr;
        }
        return event;
    }

    // Works like add_event(), but for an update that is dated by a single moment.
    HVDJournal* add_update(const HVDate& when) {
        HVDJournal* update = new HVDJournal();
        update->set_time(HVDateSlot::from_date(when));
        if (is_error(m_vezaz->add_object(update, m_prayer, "j", "j", -1, std::string(), -1))) {
            ADD_FAILURE() << "update not added";
            return nullptr;
        }
        return update;
    }

    // at() moves the clock as well as giving the date, so the tests call reset() before they check
    // anything against the present. Declared ahead of the vezaz, it is also destroyed after it.
    Clock m_clock;
    std::unique_ptr<HVVezaz> m_vezaz;
    HVDPrayer* m_prayer = nullptr;
};

TEST_F(PrayerChildren, EventSoonSpansTodayAndTomorrow) {
    EXPECT_FALSE(m_prayer->has_event_soon());
    HVDEvent* later = add_event(m_clock.at(3 * kDay), m_clock.at(3 * kDay + kHour));
    m_clock.reset();
    EXPECT_FALSE(m_prayer->has_event_soon());
    // The argument says whether events count. An event three days ahead is too far off, so even
    // true gives false.
    EXPECT_FALSE(m_prayer->due_or_event_soon(true));
    HVDEvent* tomorrow = add_event(m_clock.at(kDay + 8 * kHour), m_clock.at(kDay + 9 * kHour));
    m_clock.reset();
    tomorrow->complete(HVDate::now());  // complete events count
    EXPECT_TRUE(m_prayer->has_event_soon());
    EXPECT_TRUE(m_prayer->due_or_event_soon(true));
    // The prayer is not due by itself, so without the events the answer is false although one is
    // soon.
    EXPECT_FALSE(m_prayer->due_or_event_soon(false));
    // Had the later event not been added, the checks for "not soon" above would prove nothing.
    ASSERT_NE(nullptr, later);
}

TEST_F(PrayerChildren, ListsInTheirOrders) {
    // Added out of date order, the later event first, so that the order of the lists cannot come
    // from the order of adding.
    HVDEvent* second = add_event(m_clock.at(2 * kDay), m_clock.at(2 * kDay));
    HVDEvent* first = add_event(m_clock.at(kDay), m_clock.at(kDay));
    HVDEvent* done = add_event(m_clock.at(-kDay), m_clock.at(-kDay));
    HVDJournal* old = add_update(m_clock.at(-3 * kDay));
    HVDJournal* recent = add_update(m_clock.at(-kDay));
    m_clock.reset();
    done->complete(HVDate::now());
    ASSERT_TRUE(done->is_complete());

    std::unique_ptr<HVPtrArray<HVDEvent>> open(m_prayer->event_list(false));
    // The completed event is left out of this list, and the others run from the earliest to the
    // latest.
    ASSERT_EQ(2, open->size());
    EXPECT_EQ(first, open->at(0));
    EXPECT_EQ(second, open->at(1));
    std::unique_ptr<HVPtrArray<HVDEvent>> all(m_prayer->event_list(true));
    ASSERT_EQ(3, all->size());
    // With complete events included the order is still by date: yesterday's event comes first.
    EXPECT_EQ(done, all->at(0));

    std::unique_ptr<HVPtrArray<HVDJournal>> updates(m_prayer->update_list());
    ASSERT_EQ(2, updates->size());
    // Updates run the other way round from events, with the newest first.
    EXPECT_EQ(recent, updates->at(0));
    EXPECT_EQ(old, updates->at(1));
}

TEST_F(PrayerChildren, DayCheckWithoutTypeSetsRepeatAndPersons) {
    // Set on the prayer alone; day_check() has to pass 44 on to the event and the update.
    m_prayer->set_person_id(44);
    m_prayer->edit_schedule().set_event(true);
    HVDEvent* event = add_event(m_clock.at(10 * kDay), m_clock.at(10 * kDay));
    HVDJournal* update = add_update(m_clock.at(-kDay));
    // Moves the clock back so that the prayer counts as prayed three days ago.
    m_clock.at(-3 * kDay);
    m_prayer->mark_prayed(0);
    m_clock.reset();
    m_prayer->edit_schedule().repeat().set_type(HVDateRepeat::Days);
    m_prayer->edit_schedule().repeat().set_interval(1);
    // The daily rule was set after the prayer was marked, and the next repeat has not been worked
    // out yet, so the prayer is not due before day_check().
    EXPECT_FALSE(m_prayer->to_pray_now(false, false));

    ASSERT_FALSE(is_error(m_prayer->day_check(nullptr)));
    EXPECT_EQ(44, event->person_id());
    EXPECT_EQ(44, update->person_id());
    // Prayed three days ago and repeating daily, the prayer was next due two days ago.
    EXPECT_TRUE(m_prayer->schedule().next_repeat() < HVDate::now());
    // Due by its repeat, even when the user said not today.
    m_prayer->set_manual_selection(2, 0, false);
    EXPECT_TRUE(m_prayer->to_pray_now(false, false));
    // Without a type the event ten days ahead brings no planning, so the decrement stays at 0.
    EXPECT_DOUBLE_EQ(0, m_prayer->schedule().decrement());
}

TEST_F(PrayerChildren, DayCheckPlansForTheNextOpenEvent) {
    HVDPrayerType type;
    type.set_max_score(20);
    m_prayer->edit_schedule().set_event(true);
    m_prayer->edit_schedule().set_urgency(5);
    // This event is left open on purpose: it lies in the past, and the plan must not use it
    // either.
    HVDEvent* past = add_event(m_clock.at(-kDay), m_clock.at(-kDay));
    HVDEvent* near = add_event(m_clock.at(2 * kDay), m_clock.at(2 * kDay));
    // Starts 10.5 days ahead and ends at 11 days; the plan counts to the start.
    add_event(m_clock.at(10 * kDay + 12 * kHour), m_clock.at(11 * kDay));
    m_clock.reset();
    near->complete(HVDate::now());
    ASSERT_NE(nullptr, past);

    ASSERT_FALSE(is_error(m_prayer->day_check(&type)));
    // Planned for the event 10.5 days ahead: the complete one is passed over.
    EXPECT_DOUBLE_EQ(-11.6, m_prayer->schedule().decrement());
    // Planning alters the decrement and leaves the urgency as the user set it.
    EXPECT_DOUBLE_EQ(5, m_prayer->schedule().urgency());
}

TEST_F(PrayerChildren, DayCheckOfAReviewOnlyTypeCountsFromTheReview) {
    HVDPrayerType type;
    // With no prayers and two reviews asked for, the type makes the review the event to count
    // from.
    type.set_prayer_count(0);
    type.set_review_count(2);
    m_prayer->edit_schedule().repeat().set_type(HVDateRepeat::Days);
    m_prayer->edit_schedule().repeat().set_interval(5);
    m_clock.at(-10 * kDay);
    m_prayer->mark_prayed(0);
    m_clock.at(-kDay);
    m_prayer->mark_reviewed();
    m_clock.reset();
    ASSERT_FALSE(is_error(m_prayer->day_check(&type)));
    // Counted from the review one day ago, a rule of five days falls due four days from now.
    EXPECT_TRUE(m_prayer->schedule().next_repeat() > HVDate::now());
    ASSERT_FALSE(is_error(m_prayer->day_check(nullptr)));
    // Without the type the count starts at the prayer ten days ago, so the same rule was due five
    // days ago. The second check replaces the result of the first.
    EXPECT_TRUE(m_prayer->schedule().next_repeat() < HVDate::now());
}

TEST_F(PrayerChildren, UpgradeMovesOldUpdatesIntoTheDatabase) {
    auto read = read_prayer(read_fixture("old_v9.txt"), 9);
    ASSERT_TRUE(read);
    HVDPrayer* prayer = read.release();
    // The prayer must be in the database before upgrade(), since the moved updates are filed under
    // its id.
    ASSERT_FALSE(is_error(m_vezaz->add_object(prayer, m_vezaz.get(), "y", "y", -1, std::string(), -1)));
    ASSERT_FALSE(is_error(prayer->upgrade(9, m_vezaz.get())));
    EXPECT_EQ(0, prayer->old_updates().size());
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer->update_list());
    ASSERT_EQ(2, updates->size());
    // Old updates kept their text in the summary. The upgrade moves it to the text and puts the
    // fixed summary "Update" in its place.
    EXPECT_EQ("Update", updates->at(0)->summary());
    EXPECT_EQ("Rain in the north.", updates->at(0)->text());
    EXPECT_EQ("The first clouds came.", updates->at(1)->text());
    EXPECT_EQ(prayer, updates->at(1)->parent());
    // A current file has nothing to move.
    EXPECT_FALSE(is_error(prayer->upgrade(15, m_vezaz.get())));
}

TEST_F(PrayerChildren, FailedUpgradeKeepsTheUpdates) {
    hvtest::QuietErrors quiet;
    auto prayer = read_prayer(read_fixture("old_v9.txt"), 9);
    ASSERT_TRUE(prayer);
    prayer->set_id(-1, HVDate::end_of_time(), true);  // not in the database: no parent for its updates
    const std::string message = hvtest::thrown_message([&] { prayer->upgrade(9, m_vezaz.get()); });
    EXPECT_NE(std::string::npos, message.find("does not have a valid ID")) << message;
    // Both updates stay in the old list, so the failure loses nothing.
    ASSERT_EQ(2, prayer->old_updates().size());
    // The text is still in the summary and the text member is empty: the updates are left in their
    // old form, not half converted.
    EXPECT_EQ("The first clouds came.", prayer->old_updates().at(0)->summary());
    EXPECT_EQ("", prayer->old_updates().at(0)->text());
}

TEST_F(PrayerChildren, ArchiveDetailsDatesTheUpdate) {
    m_prayer->set_summary("Work");
    m_prayer->set_text("A new job");
    ASSERT_FALSE(is_error(m_prayer->archive_details(m_vezaz.get())));
    // The details move rather than being copied: the prayer's text is empty once the update holds
    // it.
    EXPECT_EQ("", m_prayer->text());
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(m_prayer->update_list());
    ASSERT_EQ(1, updates->size());
    // The update takes its summary from the prayer, unlike an upgraded one, which is called
    // "Update".
    EXPECT_EQ("Work", updates->at(0)->summary());
    EXPECT_EQ("A new job", updates->at(0)->text());
    // No details date: the prayer's create time.
    EXPECT_TRUE(updates->at(0)->time().m_start == m_prayer->create_time());
    EXPECT_TRUE(updates->at(0)->time().m_end == m_prayer->create_time());
}

}  // namespace

namespace {

// This prayer has a details date, which takes the place of the create time used in the test above.
// It serves as both start and end of the update.
TEST_F(PrayerChildren, ArchiveDetailsAtTheDetailsDate) {
    auto read = read_prayer(read_fixture("current_v15.txt"), 15);
    ASSERT_TRUE(read);
    // The pointer is released because the prayer is handed to the vezaz on the next line; two
    // owners would delete it twice.
    HVDPrayer* prayer = read.release();
    ASSERT_FALSE(is_error(m_vezaz->add_object(prayer, m_vezaz.get(), "y", "y", -1, std::string(), -1)));
    ASSERT_FALSE(is_error(prayer->archive_details(m_vezaz.get())));
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer->update_list());
    ASSERT_EQ(1, updates->size());
    EXPECT_EQ("That the dry season ends.", updates->at(0)->text());
    EXPECT_TRUE(updates->at(0)->time().m_start == prayer->last_details());
    EXPECT_TRUE(updates->at(0)->time().m_end == prayer->last_details());
    EXPECT_EQ("", prayer->text());
}

}  // namespace
