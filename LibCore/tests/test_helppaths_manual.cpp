// The manual's pages: their paths, the viewer they are handed to, and where the
// "Doc" folder is found.
#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverror.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The prayer program installed in /opt/harvolt/bin, with a recording viewer.
class HelpPaths : public ::testing::Test {
protected:
    // The fixture keeps the viewer that set_viewer replaces, for the destructor to put back. The
    // recorded calls and the viewer's status are static and outlive a test, so they are reset
    // here.
    HelpPaths()
        : app(1, argv, "HarvoltPrayer", "", "", "", "", "", "", "Harvolt", "", "", "", "", "", "", ""),
          former(HVHelp::set_viewer(&HelpPaths::record)) {
        shown().clear();
        viewerStatus() = HVErrC_ok;
    }
    ~HelpPaths() override {
        // The viewer is shared by the whole process, so the former one must return before another
        // test runs. Error details gathered by a failing show are dropped for the same reason.
        HVHelp::set_viewer(former);
        HVError::instance()->clear_details();
    }

    struct Shown {
        std::string page;
        std::string home;
        QObject* parent;
    };
    static std::vector<Shown>& shown() {
        static std::vector<Shown> list;
        return list;
    }
    static int& viewerStatus() {
        static int status = 0;
        return status;
    }
    // Being static, it has no fixture object to write to, which is why the list and the status
    // live in static functions. Each call is stored before the status is returned, so a failing
    // viewer is recorded too.
    static int record(const std::string& page, const std::string& home, QObject* parent) {
        shown().push_back({page, home, parent});
        return viewerStatus();
    }

    // The order of these members matters: they are initialised as declared, and app reads argv,
    // which points into arg0. Moved above them, app would be built from memory not yet set.
    char arg0[40] = "/opt/harvolt/bin/harvoltprayer";
    char* argv[1] = {arg0};
    HVApplication app;
    HVHelp::Viewer former;
};

TEST_F(HelpPaths, HomePageIsNamedAfterTheProgramInTheDocFolder) {
    EXPECT_EQ(HVHelp::instance()->home_path(), "/opt/harvolt/bin/Doc/HarvoltPrayer.html");
    // An empty page name stands for the home page.
    EXPECT_EQ(HVHelp::instance()->page_path(""), HVHelp::instance()->home_path());
}

TEST_F(HelpPaths, APageNameGetsExactlyOneSeparatorAfterTheFolder) {
    EXPECT_EQ(HVHelp::instance()->page_path("prayer_main.html"), "/opt/harvolt/bin/Doc/prayer_main.html");
    // A leading slash neither doubles the separator nor turns the name into an absolute path.
    EXPECT_EQ(HVHelp::instance()->page_path("/prayer_main.html"), "/opt/harvolt/bin/Doc/prayer_main.html");
}

TEST_F(HelpPaths, ShowHandsThePageAndHomePathsToTheViewer) {
    QObject parent;
    EXPECT_EQ(HVHelp::instance()->show("person_edit.html", &parent), HVErrC_ok);
    EXPECT_EQ(HVHelp::instance()->show("", nullptr), HVErrC_ok);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].page, "/opt/harvolt/bin/Doc/person_edit.html");
    EXPECT_EQ(shown()[0].home, "/opt/harvolt/bin/Doc/HarvoltPrayer.html");
    EXPECT_EQ(shown()[0].parent, &parent);
    EXPECT_EQ(shown()[1].page, "/opt/harvolt/bin/Doc/HarvoltPrayer.html");
    EXPECT_EQ(shown()[1].parent, nullptr);
}

TEST_F(HelpPaths, AFailingViewerIsTracedAndReturned) {
    hvtest::QuietErrors quiet;
    // The status is made once and handed out by record, so show must return this very value, with
    // its severity of 2 unchanged.
    viewerStatus() = report_warning(HVErrC_FileOpen, HV_LOCATION, "no window");
    const int status = HVHelp::instance()->show("prayer_main.html", nullptr);
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(status, viewerStatus());
}

TEST_F(HelpPaths, WithoutAViewerShowFails) {
    hvtest::QuietErrors quiet;
    // The destructor puts the former viewer back, so the null lasts for this test only.
    HVHelp::set_viewer(nullptr);
    EXPECT_EQ(status_severity(HVHelp::instance()->show("prayer_main.html", nullptr)), 2);
    EXPECT_TRUE(shown().empty());
}

TEST_F(HelpPaths, DumpWritesTheHeadingOnly) {
    std::ostringstream out;
    HVHelp::instance()->dump(out, 0);
    EXPECT_EQ(out.str(), "HVHelp\n");
}

// Where the manual is looked for, by which "Doc" folders exist around the
// program in PREFIX/bin: beside it (a build folder), under PREFIX/share (an
// install), both, or neither.
TEST(HelpFolder, BesideTheProgramFirstThenTheInstalledShareFolder) {
    struct Case {
        bool beside;
        bool installed;
        const char* expected;
    };
    // The third row settles the precedence: with both folders there, the one beside the program
    // wins. In the last row neither exists, and the path beside the program is still returned.
    const Case cases[] = {
        {true, false, "/bin/Doc/"},
        {false, true, "/share/harvoltprayer/Doc/"},
        {true, true, "/bin/Doc/"},
        {false, false, "/bin/Doc/"},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        // Symbolic links in the temporary path are resolved first, so the expected text holds
        // whether or not the application resolves them.
        const QString root = QDir(prefix.path()).canonicalPath();
        ASSERT_TRUE(QDir().mkpath(root + "/bin"));
        if (c.beside) ASSERT_TRUE(QDir().mkpath(root + "/bin/Doc"));
        if (c.installed) ASSERT_TRUE(QDir().mkpath(root + "/share/harvoltprayer/Doc"));
        std::string program = (root + "/bin/harvoltprayer").toStdString();
        // argv needs writable characters, which the string's own buffer gives. program is declared
        // before app and so outlives it.
        char* argv[1] = {&program[0]};
        HVApplication app(1, argv, "HarvoltPrayer", "", "", "", "", "", "", "Harvolt", "", "", "", "", "", "", "");
        EXPECT_EQ(app.help_dir(), root.toStdString() + c.expected) << c.beside << c.installed;
        // HVHelp is one shared object while app is new in each round, so its path has to follow
        // the current application and not one remembered from an earlier round.
        EXPECT_EQ(HVHelp::instance()->home_path(), root.toStdString() + c.expected + "HarvoltPrayer.html");
    }
}

}  // namespace
