// The cloud-drive service as every start of the program makes it, also for a
// file with no copy on the drive: nothing of the network is set up before
// the service sends its first request.
#include "LibComms/web/hvgoogleservice.h"
#include "tests/support/hometestsupport.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The threads of this process that the toolkit's network configuration
// starts once a network access manager exists.
int network_watch_threads() {
    int count = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream comm(("/proc/self/task/" + task + "/comm").toStdString());
        std::string name;
        std::getline(comm, name);
        if (name.rfind("Qt bearer", 0) == 0) ++count;
    }
    return count;
}

// 1 when making and configuring the service set up the network, 2 when the
// check itself cannot see a thread the network set-up starts.
int made_service_steps() {
    {
        HVGoogleService service;
        service.configure(hvtest::fresh_dir("webstartmirror"), "client-1", "secret-1");
        if (network_watch_threads() != 0) return 1;
    }
    QNetworkAccessManager network;
    return network_watch_threads() == 0 ? 2 : 0;
}

TEST(WebStart, AServiceNotYetStartedSetsUpNoNetwork) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: the child's exit code is the steps' alone, not the leak check's.
    EXPECT_EXIT(std::_Exit(made_service_steps()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
