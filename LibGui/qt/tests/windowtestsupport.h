#ifndef WINDOWTESTSUPPORT_H
#define WINDOWTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/settingstestsupport.h"

#include <gtest/gtest.h>
#include <string>

namespace hvguitest {

// The user settings in a file of the test's own, and a primary screen of
// 1920 x 1080, while it lives.
class WindowSettings {
public:
    explicit WindowSettings(const std::string& name) {
        std::string error;
        EXPECT_TRUE(m_settings.install(hvtest::fresh_dir(name) + "/user.cfg", error)) << error;
    }
    ~WindowSettings() { HVParam::release_instance(); }
    std::string value(const std::string& key) const { return HVParam::instance()->system_value(key, "<absent>"); }
    void set(const std::string& key, const std::string& value) { HVParam::instance()->set_system_value(key, value); }

    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

private:
    hvtest::OwnSettings m_settings;
    FixedScreen m_screen;
};

// A main window that counts its refresh levels and remembers, as the database
// window does, whether it has seen its data change.
class CountingWindow : public HVMainWindowQt {
public:
    CountingWindow() { setObjectName("countingWindow"); }
    bool needs_update() override {
        const bool changed = dataChanged;
        dataChanged = false;
        return changed;
    }
    int update_data() override {
        ++data;
        return HVErrC_ok;
    }
    int update_display() override {
        ++display;
        return displayStatus;
    }
    int update_other() override {
        ++other;
        return HVErrC_ok;
    }
    bool dataChanged = false;
    int data = 0;
    int display = 0;
    int other = 0;
    int displayStatus = 0;
};

}  // namespace hvguitest

#endif
