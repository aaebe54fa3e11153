// The reminder responses and tray choice read from and saved to the user settings.
#include "LibCore/param/hvparam.h"
#include "LibGui/tests/notifytestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/settingstestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace notifytest;

// The settings of each test live in a configuration file of its own.
class NotifySettings : public ::testing::Test {
protected:
    // Has to run before the list reads or saves anything. Empty text writes no file, so the
    // settings are then installed on a path where nothing was stored. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    void use_settings(const std::string& fileText) {
        path = hvtest::fresh_dir("notifysettings") + "/prog.cfg";
        if (!fileText.empty()) {
            ASSERT_TRUE(hvtest::write_file(path, fileText));
        }
        std::string error;
        ASSERT_TRUE(settings.install(path, error)) << error;
    }
    // The settings instance is shared by the whole process; without the release the next test
    // could still read this one's values.
    void TearDown() override { HVParam::release_instance(); }

    hvtest::OwnSettings settings;
    std::string path;
    OpenList list;
};

// The settings are installed first because add_scheme itself takes over the stored response;
// load_settings is not called. Stored values are normalised like given ones: "60" ends as 40 with
// a list and 20 without. A missing or empty value leaves the registered response.
TEST_F(NotifySettings, StoredResponseReplacesTheRegisteredOne) {
    TrayMessages tray(false);
    use_settings(hvtest::read_file(HV_TEST_DATA("notifylist/stored.cfg")));
    const struct {
        int id;
        int registered;
        bool hasList;
        int expected;
    } cases[] = {
        {1000, 100, true, 40},   // "60" with a list
        {1001, 100, false, 20},  // "60" without one
        {1002, 40, true, 100},   // "100"
        {1003, 100, true, 40},   // "80" where the tray cannot show messages
        {1004, 20, true, 55},    // "55" is kept
        {1005, 100, true, 100},  // nothing stored
        {1006, 100, true, 100},  // stored empty
    };
    for (const auto& c : cases) {
        HVNotifyScheme* made = scheme(c.id, c.registered, c.hasList);
        list.add_scheme(made);
        EXPECT_EQ(c.expected, made->response()) << c.id;
    }
}

TEST_F(NotifySettings, UseSystemTrayIsTrueUnlessItSaysOtherwise) {
    const std::pair<const char*, bool> cases[] = {{"", true},
                                                  {"System=UseSystemTray=\n", true},
                                                  {"System=UseSystemTray=0\n", false},
                                                  {"System=UseSystemTray=1\n", true},
                                                  {"System=UseSystemTray=2\n", true},
                                                  {"System=UseSystemTray=no\n", false}};
    for (const auto& c : cases) {
        use_settings(c.first);
        // Starts from the opposite of the expected answer, so the check passes only if
        // load_settings really sets the choice, also when nothing is stored.
        list.set_use_tray(!c.second);
        EXPECT_EQ(HVErrC_ok, list.load_settings()) << c.first;
        EXPECT_EQ(c.second, list.use_tray()) << c.first;
        // Each round installs its own file, so the instance of this round has to go first.
        HVParam::release_instance();
    }
}

TEST_F(NotifySettings, SavingWritesEveryResponseThenTheTrayChoice) {
    use_settings("");
    list.add_scheme(scheme(1000, 40, true));
    list.add_scheme(scheme(1001, 20, false));
    list.add_scheme(scheme(1002, 100, true));
    list.set_use_tray(false);
    EXPECT_EQ(HVErrC_ok, list.save_settings());
    // Compares the whole text, so the order of the entries counts as well as their values.
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("notifylist/saved.cfg")), hvtest::read_file(path));

    // A second list on the same settings: its scheme is registered with 100, so the 40 can only
    // come from what was saved.
    OpenList again;
    again.add_scheme(scheme(1000, 100, true));
    again.load_settings();
    EXPECT_EQ(40, again.scheme_at(0)->response());
    EXPECT_FALSE(again.use_tray());
}

// A setting that cannot be written is not reported as saved.
TEST_F(NotifySettings, SavingWithoutAUserFileFails) {
    hvtest::QuietErrors quiet;
    // A plain instance with no file installed, so the save has nowhere to write and must return an
    // error with its message as the current detail.
    HVParam::replace_instance(new HVParam());
    list.add_scheme(scheme(1000, 40, true));
    const int status = list.save_settings();
    EXPECT_TRUE(is_error(status));
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ("No user config file set.", detail->message(0));
}

}  // namespace
