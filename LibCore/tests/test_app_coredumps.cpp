// Core dumps while the program may hold sign-in tokens: off from the start of
// the parameter step, unless the setting "AllowCoreDumps" asks for them.
#include "LibCore/application/hvapplication.h"
#include "LibCore/param/hvparam.h"
#include "tests/support/apptestsupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

rlim_t core_limit() {
    struct rlimit limit;
    EXPECT_EQ(0, ::getrlimit(RLIMIT_CORE, &limit));
    return limit.rlim_cur;
}

int dumpable() { return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0); }

// The process as a debugger would leave it: dumps of any size, and dumpable.
void allow_all() {
    struct rlimit limit;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_CORE, &limit));
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_CORE, &limit));
    ASSERT_EQ(0, ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0));
}

class AppCoreDumps : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(QString::fromStdString(HVApplication::config_dir() + "/CoreTest.cfg"));
        allow_all();
        m_unlimited = core_limit();
    }
    void TearDown() override {
        m_app.reset();
        allow_all();
    }
    // A new run of the program, up to the end of its parameter step.
    int start_app() {
        m_app.reset();
        m_app = std::make_unique<hvtest::DefaultModeApp>(1, argv, "CoreTest", "Core Test", ".cot", "1.0",
                                                         "CoreTest-1-0", "01-Jan-2024", "Testing", "Harvolt",
                                                         "harvolt.example", "", "Tester", "", "", "", "");
        return m_app->init_params();
    }

    char arg0[9] = "coretest";
    char* argv[1] = {arg0};
    rlim_t m_unlimited = 0;
    std::unique_ptr<hvtest::DefaultModeApp> m_app;
};

TEST_F(AppCoreDumps, NoCoreIsWrittenOnceTheProgramStarts) {
    ASSERT_EQ(HVErrC_ok, start_app());
    EXPECT_EQ(0u, core_limit());
    EXPECT_EQ(0, dumpable());
}

TEST_F(AppCoreDumps, SettingAllowsThemForDebugging) {
    ASSERT_EQ(HVErrC_ok, start_app());
    ASSERT_EQ(HVErrC_ok, HVParam::instance()->set_system_value("AllowCoreDumps", "1"));
    allow_all();
    ASSERT_EQ(HVErrC_ok, start_app());
    EXPECT_EQ(m_unlimited, core_limit());
    EXPECT_EQ(1, dumpable());
    ASSERT_EQ(HVErrC_ok, HVParam::instance()->set_system_value("AllowCoreDumps", "0"));
    ASSERT_EQ(HVErrC_ok, start_app());
    EXPECT_EQ(0u, core_limit());
    EXPECT_EQ(0, dumpable());
}

}  // namespace
