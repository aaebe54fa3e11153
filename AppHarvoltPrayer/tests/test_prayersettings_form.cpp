// The prayer settings page: the limits of focus days and delay, the checks and the contact URL.
#include "AppHarvoltPrayer/qt/prayersettingsqt.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

// Checks that the settings page limits what is typed and stores it. Each test puts text or checks
// into the form, calls apply_settings() and reads the values back from the prayer manager, or from
// the person manager for the contact URL.
class PrayerSettingsForm : public ::testing::Test {
protected:
    prayertest::PrayerStore data;
    PrayerSettingsQt form{nullptr};

    void SetUp() override {
        // The database must be set first, since update_display() fills the fields from it.
        form.set_database(data.db(), nullptr);
        form.update_display();
    }
    // The name must be that of an existing field; findChild gives null otherwise.
    HVLineEditQt* field(const char* name) { return form.findChild<HVLineEditQt*>(name); }
    void type_into(const char* name, const std::string& text) { field(name)->set_text(text, true, false); }
};

TEST_F(PrayerSettingsForm, FocusDaysAreStoredWithinAYear) {
    struct Case {
        const char* text;
        int stored;
    };
    // Values are limited to 1 through 365, and text that is no number gives 1. apply_settings()
    // still reports success, so 400 is stored as 365, not refused.
    for (const Case& c : {Case{"0", 1}, Case{"-3", 1}, Case{"abc", 1}, Case{"400", 365}, Case{"20", 20}}) {
        type_into("focusField", c.text);
        ASSERT_EQ(form.apply_settings(), HVErrC_ok);
        EXPECT_EQ(data.prayers().focus_days(), c.stored) << c.text;
    }
}

TEST_F(PrayerSettingsForm, DelayIsStoredWithinAnHour) {
    struct Case {
        const char* text;
        int stored;
    };
    // Here the lower limit is 0, so "abc" and "-5" both give 0.
    for (const Case& c : {Case{"abc", 0}, Case{"-5", 0}, Case{"5000", 3600}, Case{"12", 12}}) {
        type_into("delayField", c.text);
        ASSERT_EQ(form.apply_settings(), HVErrC_ok);
        EXPECT_EQ(data.prayers().delay(), c.stored) << c.text;
    }
}

TEST_F(PrayerSettingsForm, ShowsAndStoresTheChecksAndTheContactUrl) {
    data.prayers().set_combine_focus(true);
    data.prayers().set_delay(9);
    // SetUp already filled the form, so it must be refreshed to show the new values.
    form.update_display();
    EXPECT_EQ(field("delayField")->get_text(), "9");
    EXPECT_TRUE(form.findChild<QCheckBox*>("combineCheck")->isChecked());
    form.findChild<QCheckBox*>("showAllCheck")->setChecked(true);
    form.findChild<QCheckBox*>("combineCheck")->setChecked(false);
    type_into("urlField", "mailto:$<Email>");
    ASSERT_EQ(form.apply_settings(), HVErrC_ok);
    EXPECT_TRUE(data.prayers().show_prayer());
    EXPECT_FALSE(data.prayers().combine_focus());
    EXPECT_EQ(data.db()->person_mgr()->contact_url_template(), "mailto:$<Email>");
}

}  // namespace
