// The main window's guide: the start page, the review guide and its buttons.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using prayertest::kTodayNoon;

// A type with prayers made an hour before noon; praying one later than its
// making is the first prayer prayed.
class PrayerMainGuide : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the clock stands at one hour before
    // noon (3600 seconds) before the store and the window exist. The window takes its database
    // from the store, so the store has to stay above it; it is then also destroyed after it.
    HVFixedClock clock{kTodayNoon - 3600};
    prayertest::PrayerStore data;
    prayertest::TestMain window{data.db()};
    HVGuideFormQt* guide() const { return window.ui().guideForm; }
    HVDPrayerType* type = nullptr;
    HVDPrayer* first = nullptr;

    void SetUp() override {
        type = data.add_type("Family");
        ASSERT_NE(type, nullptr);
        type->set_prayer_count(2);
        first = data.add_prayer(type, "Healing", -1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(data.add_prayer(type, "Work", -1), nullptr);
        // This comes after both add_prayer() calls, so the prayers are made at 11:00 and anything
        // prayed in a test happens at 12:00. Moved above them, it would leave no time between
        // making and praying.
        clock.set_unix_seconds(kTodayNoon);
    }
    // Changes the data only. The window learns of it at the next update_display(), which each test
    // calls right after this.
    void pray_first() { data.prayers().mark_prayed(type->max_score(), first); }

    std::vector<std::string> guide_buttons() const {
        std::vector<std::string> labels;
        // isHidden() is true only for a button that is itself hidden, while isVisible() would also
        // be false whenever a parent is not on the screen.
        for (QPushButton* button : guide()->button_box()->findChildren<QPushButton*>())
            if (!button->isHidden()) labels.push_back(button->text().toStdString());
        // Sorted, so that the expected lists need not know the order in which the box holds its
        // buttons.
        std::sort(labels.begin(), labels.end());
        return labels;
    }
    QPushButton* guide_button(const std::string& label) const {
        for (QPushButton* button : guide()->button_box()->findChildren<QPushButton*>())
            if (button->text().toStdString() == label && !button->isHidden()) return button;
        // Null tells the caller that no unhidden button has this label, so the tests assert on it
        // before they click.
        return nullptr;
    }
};

TEST_F(PrayerMainGuide, StartPageThenTheReviewGuideWithItsButtons) {
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_EQ(guide()->page(), "prayer_guide_start_pray.html");
    EXPECT_FALSE(guide()->isHidden());
    EXPECT_TRUE(guide_buttons().empty());
    // The first prayer prayed: the review guide follows the page shown before.
    pray_first();
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_FALSE(guide()->isHidden());
    EXPECT_EQ(guide()->page(), "prayer_guide_review.html");
    EXPECT_NE(guide()->url().find("prayer_guide_review.html"), std::string::npos);
    EXPECT_EQ(guide_buttons(), (std::vector<std::string>{"Just Pray", "Review"}));
    // A later redraw keeps the page and adds no second pair of buttons.
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_EQ(guide_buttons(), (std::vector<std::string>{"Just Pray", "Review"}));
}

TEST_F(PrayerMainGuide, JustPrayClosesTheReviewGuideForLaterRedraws) {
    pray_first();
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    QPushButton* justPray = guide_button("Just Pray");
    ASSERT_NE(justPray, nullptr);
    justPray->click();
    EXPECT_TRUE(guide()->isHidden());
    // With no review history after the click, the guide staying hidden below cannot be put down to
    // a review.
    ASSERT_FALSE(data.prayers().has_review_history());
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_TRUE(guide()->isHidden());
    EXPECT_EQ(type->review_count(), 0);
}

TEST_F(PrayerMainGuide, ReviewSetsTheReviewCountsAndClosesTheGuide) {
    pray_first();
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    QPushButton* review = guide_button("Review");
    ASSERT_NE(review, nullptr);
    review->click();
    // The type has a prayer count of 2 and two prayers. Just Pray, by contrast, leaves the review
    // count at 0.
    EXPECT_EQ(type->review_count(), 2);
    EXPECT_TRUE(guide()->isHidden());
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    EXPECT_TRUE(guide()->isHidden());
}

}  // namespace
