// The main window's day buttons offered by the warned types, and the warning on each of their
// prayer rows.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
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

// Noon of the day before.
const long long kYesterdayNoon = kTodayNoon - 86400;

const std::string kDueReview = "Review all prayers that have a due warning.\n(Ctrl+R)";
const std::string kDuePrayer = "Pray all prayers that have a due warning.\n(Shift+Y)";
const std::string kAllReviews = "Review all reviews for today.\n(Ctrl+Shift+R)";
const std::string kSkipReviews = "Skip all reviews for today.\n(Shift+K)";
const std::string kAllPrayer = "Pray all prayers for today.\n(Ctrl+Shift+Y)";

// One prayer type of a case: its reminder already past today or none, its
// prayers (made yesterday, chosen for today), and whether they ask for a review.
struct TypeCase {
    bool reminder;
    int prayers;
    bool review;
};

struct ButtonCase {
    const char* name;
    bool showPrayer;
    std::vector<TypeCase> types;
    std::vector<std::string> tips;
};

// Prayers made yesterday: a prayer made today counts as prayed today, which
// wants no reminder.
class PrayerMainDayButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    HVFixedClock clock{kYesterdayNoon};
    prayertest::PrayerStore data;
    prayertest::TestMain window{data.db()};

    void add_type(const TypeCase& c, int number) {
        HVDPrayerType* type = data.add_type("Type " + std::to_string(number));
        ASSERT_NE(type, nullptr);
        // Midnight has always passed; more than a day is no reminder.
        type->set_reminder(HVDuration::from_seconds(c.reminder ? 0 : 100000));
        for (int p = 0; p < c.prayers; ++p) {
            HVDPrayer* prayer = data.add_prayer(type, "Prayer " + std::to_string(p), -1);
            ASSERT_NE(prayer, nullptr);
            if (c.review) prayer->request_review();
        }
    }
    std::vector<std::string> tips() const {
        std::vector<std::string> out;
        for (QPushButton* button : window.ui().shortcutButtonbox->findChildren<QPushButton*>())
            out.push_back(button->toolTip().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(PrayerMainDayButtons, OfferTheDueButtonsByWarnedTypes) {
    const ButtonCase& c = GetParam();
    int number = 0;
    for (const TypeCase& type : c.types) add_type(type, ++number);
    clock.set_unix_seconds(kTodayNoon);
    data.prayers().set_show_prayer(c.showPrayer);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    std::vector<std::string> expected = c.tips;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tips(), expected);
    EXPECT_FALSE(window.ui().shortcutButtonbox->isHidden());
}

// Warned rows count once per type: with single prayers listed a warned type
// gives a row per prayer, which must not hide the due buttons.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrayerMainDayButtons,
    ::testing::Values(
        ButtonCase{"TwoOfThreeReviewTypesDue", false,
                   {{true, 1, true}, {true, 1, true}, {false, 1, true}},
                   {kDueReview, kAllReviews, kSkipReviews}},
        ButtonCase{"AllReviewTypesDue", false,
                   {{true, 1, true}, {true, 1, true}, {true, 1, true}},
                   {kAllReviews, kSkipReviews}},
        ButtonCase{"ReviewsWithEveryPrayTypeDue", false,
                   {{false, 1, true}, {true, 1, false}},
                   {kDuePrayer, kAllReviews, kSkipReviews}},
        ButtonCase{"OneOfTwoPrayTypesDueWithThreePrayersShown", true,
                   {{true, 3, false}, {false, 1, false}},
                   {kDuePrayer, kAllPrayer}},
        ButtonCase{"OneOfTwoReviewTypesDueWithThreePrayersShown", true,
                   {{true, 3, true}, {false, 1, true}},
                   {kDueReview, kAllReviews, kSkipReviews}},
        ButtonCase{"EveryPrayTypeDue", false,
                   {{true, 1, false}, {true, 2, false}},
                   {kAllPrayer}},
        ButtonCase{"NoReminderDue", true,
                   {{false, 2, false}, {false, 1, false}},
                   {kAllPrayer}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST(PrayerMainDayButtonsRows, AWarnedTypeWarnsEachOfItsPrayerRows) {
    HVFixedClock clock(kYesterdayNoon);
    prayertest::PrayerStore data;
    prayertest::TestMain window{data.db()};
    HVDPrayerType* due = data.add_type("Due");
    HVDPrayerType* later = data.add_type("Later");
    ASSERT_NE(due, nullptr);
    ASSERT_NE(later, nullptr);
    due->set_reminder(HVDuration::from_seconds(0));
    for (const char* name : {"One", "Two", "Three"}) ASSERT_NE(data.add_prayer(due, name, -1), nullptr);
    ASSERT_NE(data.add_prayer(later, "Four", -1), nullptr);
    clock.set_unix_seconds(kTodayNoon);
    data.prayers().set_show_prayer(true);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    const HVTreeWidgetQt* list = window.ui().prayList;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    int warned = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        const bool isDue = row->text(0).startsWith("Due: ");
        EXPECT_EQ(!row->icon(0).isNull(), isDue) << row->text(0).toStdString();
        if (isDue) ++warned;
    }
    EXPECT_EQ(warned, 3);
}

}  // namespace
