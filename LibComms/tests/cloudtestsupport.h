#ifndef CLOUDTESTSUPPORT_H
#define CLOUDTESTSUPPORT_H

// Computers that share a real share folder in the test's own temporary folder:
// each simulated host is a share-folder service made under its own host label.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvdate.h"
#include "tests/support/apptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

namespace cloudtest {

// Noon of 10 March 2030 (UTC), the fixed now of the index tests.
inline HVDate noon() { return HVDate::from_fields(2030, 2, 9, 12, 0, 0, 0, 0); }

inline std::string& host_label() {
    static std::string label = "HostA";
    return label;
}

inline std::string labelled_host() { return host_label(); }

// The program's application object, made once with its settings file, so
// that host labels and the share folder are stored as in the program.
inline HVApplication& application() {
    static char arg0[] = "cloudtest";
    static char* argv[] = {arg0, nullptr};
    static hvtest::DefaultModeApp* app = [] {
        QFile::remove(QString::fromStdString(HVApplication::config_dir() + "/CloudTest.cfg"));
        auto* made = new hvtest::DefaultModeApp(1, argv, "CloudTest", "Cloud Test", ".clt", "1.0", "CloudTest-1-0",
                                                "01-Jan-2026", "Testing", "Harvolt", "harvolt.example", "", "Tester",
                                                "", "", "", "");
        made->init_params();
        HVApplication::set_host_name_source(labelled_host);
        return made;
    }();
    return *app;
}

// The host label the next service takes.
inline void become_host(const std::string& label) {
    application();
    host_label() = label;
    HVParam::instance()->set_system_value("Hostname", "");
}

inline std::string index_name() { return "CloudTest-Local-index.txt"; }

// The modification time moved back, as if the file had been written earlier:
// times are kept to the second, and a test writes faster than that.
inline void backdate(const std::string& path, int seconds) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-seconds);
    ASSERT_TRUE(file.setFileTime(earlier, QFileDevice::FileModificationTime));
}

// A share folder of the test's own, set as the program's share folder.
class ShareFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        become_host("HostA");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        share = hvtest::fresh_dir(std::string("share-") + info->test_suite_name() + "-" + info->name());
        HVLocalService::set_share_folder(share);
    }

    // A computer of the given label on the share folder.
    std::unique_ptr<HVLocalService> host(const std::string& label) {
        become_host(label);
        return std::make_unique<HVLocalService>();
    }

    std::string in_share(const std::string& name) const { return share + "/" + name; }

    hvtest::QuietErrors quiet;
    std::string share;
};

}  // namespace cloudtest

#endif
