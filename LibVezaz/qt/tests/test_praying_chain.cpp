// The chain of praying screens: the counter, the delay, Next, Previous and Close, and reviews.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibVezaz/qt/tests/prayingtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using praytest::PrayingTest;

// The counter line of a screen: position/total, then the creation time.
std::string counter(const std::string& position, const HVDPrayer* prayer) {
    // The time goes through the prayer's own date formatting, so the expected text holds no fixed
    // date.
    return position + "  Created: " + prayer->create_time().format("%c");
}

std::string label_text(const HVDPrayerPrayQt* screen) {
    // Reading the text as a property works without knowing the label's class, but the object name
    // must match.
    return screen->findChild<QWidget*>("createdLabel")->property("text").toString().toStdString();
}

class Chain : public PrayingTest {};

// maxCount is passed to open(), storedMax is what max_count() then reports, and total is how many
// screens the chain has. A limit of -1 stays -1 and means the whole list, while 20 over ten
// prayers is cut to 10.
struct CounterCase {
    int listSize;
    int maxCount;
    int storedMax;
    int total;
};

class ChainCounter : public PrayingTest, public ::testing::WithParamInterface<CounterCase> {};

// With ten prayers and a limit of 3, the screens read 1/3, 2/3 and 3/3, and the third Next closes
// the chain with the prayer at position 3 still unmarked.
TEST_P(ChainCounter, CountsTheScreensAndNextOnTheLastEndsTheChain) {
    const CounterCase& c = GetParam();
    const HVIdList ids = add_prayers(c.listSize);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, c.maxCount, &window), HVErrC_ok);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->max_count(), c.storedMax);
    for (int i = 0; i < c.total; ++i) {
        HVDPrayerPrayQt* screen = top();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->index(), i);
        const std::string position = std::to_string(i + 1) + "/" + std::to_string(c.total);
        EXPECT_EQ(label_text(screen), counter(position, prayer_at(ids, i)));
        EXPECT_TRUE(marked(ids, i));
        screen->next_pressed();
        // Earlier screens stay open beneath the new one, so after the first Next two are expected.
        // The last Next opens none, so there is no further screen to wait for.
        if (i + 1 < c.total) {
            ASSERT_TRUE(wait_for_screens(i + 2));
        }
    }
    EXPECT_TRUE(wait_for_screens(0));
    // When the list is no longer than the chain, position total lies past its end and must not be
    // looked up.
    if (c.listSize > c.total) {
        EXPECT_FALSE(marked(ids, c.total));
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ChainCounter,
                         ::testing::Values(CounterCase{3, -1, -1, 3}, CounterCase{10, 3, 3, 3},
                                           CounterCase{10, 20, 10, 10}, CounterCase{1, -1, -1, 1}));

TEST_F(Chain, AnEmptyListOpensNothing) {
    // Having nothing to pray counts as success, not as an error.
    EXPECT_EQ(HVDPrayerPrayQt::open(data.db(), HVIdList(), 0, false, -1, &window), HVErrC_ok);
    EXPECT_EQ(open_screens(), 0);
}

class NoDelay : public PrayingTest, public ::testing::WithParamInterface<int> {};

// A negative delay counts as none: a timer armed below zero would never fire.
TEST_P(NoDelay, MarksOnceTheEventLoopRuns) {
    prayers()->set_delay(GetParam());
    const HVIdList ids = add_prayers(2);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, false, -1, &window), HVErrC_ok);
    HVDPrayerPrayQt* screen = top();
    ASSERT_NE(screen, nullptr);
    // No delay is still not the same as immediate: the marking waits for the event loop, so
    // nothing has happened when open() returns.
    EXPECT_FALSE(screen->allow_next());
    EXPECT_FALSE(marked(ids, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->allow_next(); }, hvtest::kEventWaitMs));
    EXPECT_TRUE(marked(ids, 0));
    EXPECT_EQ(last_label(), "Prayed");
}

INSTANTIATE_TEST_SUITE_P(Delays, NoDelay, ::testing::Values(0, -5));

TEST_F(Chain, NextBeforeTheDelayDoesNothingWhileCloseWorksAtOnce) {
    prayers()->set_delay(3600);
    const HVIdList ids = add_prayers(3);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, false, -1, &window), HVErrC_ok);
    QPointer<HVDPrayerPrayQt> screen = top();
    ASSERT_FALSE(screen.isNull());
    screen->next_pressed();
    // Emitting the signal takes the place of a real gesture; a swipe must be held back by the
    // delay just as Next is.
    emit screen->swipe_left();
    QTest::qWait(50);
    EXPECT_EQ(open_screens(), 1);
    screen->back_pressed();
    EXPECT_TRUE(wait_for_screens(0));
    // Closing early must not count the prayer as prayed.
    EXPECT_FALSE(marked(ids, 0));
}

// Walks an immediate chain of five up to its fifth screen.
class FiveScreens : public PrayingTest {
protected:
    void SetUp() override {
        ids = add_prayers(5);
        ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, -1, &window), HVErrC_ok);
        for (int i = 1; i < 5; ++i) {
            top()->next_pressed();
            // The wait keeps the next turn from pressing Next on the old screen. Four turns lead
            // from one screen to five, and a failure here skips the test body.
            ASSERT_TRUE(wait_for_screens(i + 1));
        }
        ASSERT_EQ(top()->index(), 4);
    }
    HVIdList ids;
};

TEST_F(FiveScreens, CloseOnTheFifthClosesAllFive) {
    top()->back_pressed();
    EXPECT_TRUE(wait_for_screens(0));
    // Closing ends the chain but takes back none of the marks made on the way.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(marked(ids, i)) << i;
    EXPECT_FALSE(data.any_locked());
}

TEST_F(FiveScreens, PreviousShowsTheFourthStillMarkedAndNextOpensAFreshFifth) {
    QPointer<HVDPrayerPrayQt> fifth = top();
    fifth->prev_pressed();
    ASSERT_TRUE(wait_for_screens(4));
    // The screen leaves the count before it is deleted, so its destruction is awaited separately
    // through the QPointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fifth.isNull(); }, hvtest::kEventWaitMs));
    HVDPrayerPrayQt* fourth = top();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->index(), 3);
    // Going back does not start the delay again, as this prayer is already marked.
    EXPECT_TRUE(fourth->allow_next());
    EXPECT_TRUE(marked(ids, 3));
    fourth->next_pressed();
    ASSERT_TRUE(wait_for_screens(5));
    // The old fifth screen is destroyed by now, so this one was newly built.
    EXPECT_EQ(top()->index(), 4);
    EXPECT_NE(top(), fourth);
}

TEST_F(Chain, ReviewOnTheLastCommitsTheReviewAndClosesTheChain) {
    const HVIdList ids = add_prayers(1);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, -1, &window), HVErrC_ok);
    top()->review_pressed();
    EXPECT_TRUE(prayer_at(ids, 0)->manual_review());
    EXPECT_TRUE(wait_for_screens(0));
    EXPECT_FALSE(data.any_locked());
}

// Undo takes back the review alone: the prayer stays prayed.
TEST_F(Chain, AReviewIsAJournalStepOfItsOwnAfterPrayed) {
    const HVIdList ids = add_prayers(1);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, -1, &window), HVErrC_ok);
    ASSERT_NE(top(), nullptr);
    // The "Prayed" step has to be in the journal first, or the undo below could not land on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return top()->allow_next(); }, hvtest::kEventWaitMs))
        << "the prayer was never marked";
    EXPECT_EQ(last_label(), "Prayed");
    top()->review_pressed();
    ASSERT_TRUE(wait_for_screens(0));
    EXPECT_EQ(last_label(), "Mark Review");
    ASSERT_EQ(data.db()->session()->undo(), HVErrC_ok);
    EXPECT_FALSE(prayer_at(ids, 0)->manual_review());
    EXPECT_TRUE(marked(ids, 0));
    EXPECT_EQ(last_label(), "Prayed");
}

TEST_F(Chain, TheDelayIsHeldBetweenNoneAndAnHour) {
    // Both ends are allowed values themselves; -5 is raised to 0 and 100000 is lowered to 3600.
    EXPECT_EQ(HVDPrayerPrayQt::clamp_delay(-5), 0);
    EXPECT_EQ(HVDPrayerPrayQt::clamp_delay(0), 0);
    EXPECT_EQ(HVDPrayerPrayQt::clamp_delay(20), 20);
    EXPECT_EQ(HVDPrayerPrayQt::clamp_delay(3600), 3600);
    EXPECT_EQ(HVDPrayerPrayQt::clamp_delay(100000), 3600);
}

}  // namespace
