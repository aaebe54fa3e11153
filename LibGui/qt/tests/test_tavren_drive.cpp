// The cloud drive's sign-in and start as the wizard calls them, and Back on
// the waiting pages, pending polls included.
#include "LibGui/qt/tests/tavrentestsupport.h"

#include <QSignalSpy>

using tavrentest::TavrenTest;

namespace {

// Written under the file names on the drive and compared with the installed copy later, so
// equality there shows that the contents came through unchanged.
const char* const kDriveText = "{HVDatabase\n!Comment!from the drive\n}\n";

class TavrenDrive : public TavrenTest {
protected:
    // Leads from the intro through the explanation to the choice of services. A failed ASSERT here
    // returns from this helper only, so the calling test still runs its next lines.
    void to_services() {
        click("initCloudButton");
        click("cloudNextButton1");
        ASSERT_EQ(page(), "cloudPage2");
    }
};

}  // namespace

TEST_F(TavrenDrive, WithoutATokenTheSignInStartsFromScratch) {
    open_wizard(0);
    to_services();
    click("googleButton");
    // The whole list is compared, so a missing, extra or reordered call fails the test. The word
    // after sign_in tells whether a token was held: false here, true in the next test.
    EXPECT_EQ(drive.calls, (std::vector<std::string>{"has_access_token", "sign_in false", "start"}));
    EXPECT_EQ(page(), "waitListPage");
}

TEST_F(TavrenDrive, AHeldTokenIsRefreshed) {
    drive.token = true;
    open_wizard(0);
    to_services();
    click("googleButton");
    EXPECT_EQ(drive.calls, (std::vector<std::string>{"has_access_token", "sign_in true", "start"}));
}

TEST_F(TavrenDrive, ASignInUnderWayInTheBrowserStillWaitsForTheList) {
    // Set before the click, because the click itself runs the start. This status counts as neither
    // a failure nor a reason to stay: the page moves on and no dialog appears.
    drive.startStatus = HVErrC_okNotFinished;
    open_wizard(0);
    to_services();
    click("googleButton");
    EXPECT_EQ(page(), "waitListPage");
    EXPECT_TRUE(hvguitest::RecordedDialogs::shown().empty());
}

TEST_F(TavrenDrive, AWarningFromTheStartIsShownAndTheWizardStays) {
    drive.startStatus = report_warning(HVErrC_FileOpen, HV_LOCATION, "The drive is unreachable.");
    open_wizard(0);
    to_services();
    click("googleButton");
    EXPECT_EQ(page(), "cloudPage2");
    ASSERT_EQ(hvguitest::RecordedDialogs::shown().size(), 1u);
    EXPECT_EQ(hvguitest::RecordedDialogs::shown()[0].message(0), "The drive is unreachable.");
    // Runs the event loop for a while, so that a poll begun in spite of the warning would get its
    // chance to change the page.
    QTest::qWait(30);
    EXPECT_EQ(page(), "cloudPage2");
}

TEST_F(TavrenDrive, ModeTwoSignsInAndWaitsAtOnce) {
    open_wizard(2);
    // No button has been clicked: opening in mode two makes the calls itself.
    EXPECT_EQ(drive.calls, (std::vector<std::string>{"has_access_token", "sign_in false", "start"}));
    EXPECT_EQ(page(), "waitListPage");
}

TEST_F(TavrenDrive, AFailedSignInInModeTwoStaysOnTheIntro) {
    drive.signInStatus = report_warning(HVErrC_FileOpen, HV_LOCATION, "No sign-in.");
    open_wizard(2);
    // The list ends at the sign-in, so a failed one must keep the start from being called.
    EXPECT_EQ(drive.calls, (std::vector<std::string>{"has_access_token", "sign_in false"}));
    EXPECT_EQ(page(), "introPage");
}

TEST_F(TavrenDrive, AFileThatShowsUpAndArrivesLaterIsInstalled) {
    open_wizard(2);
    ASSERT_EQ(page(), "waitListPage");
    // The drive is still empty. Polls that find nothing must leave the wizard waiting and not end
    // it.
    QTest::qWait(20);
    EXPECT_EQ(page(), "waitListPage");
    other_host_writes({"Prayer.hvprayer"}, kDriveText);
    // Makes the first take of the file report busy, so the wizard has to try again: one busy take
    // and one that succeeds give the 2 takes expected below.
    driveService->busyTakes = 1;
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(driveService->takes, 2);
    EXPECT_EQ(hvtest::read_file(installed_file("Prayer.hvprayer")), kDriveText);
    EXPECT_EQ(HVApplication::instance()->recent_files().front(), installed_file("Prayer.hvprayer"));
}

TEST_F(TavrenDrive, BackWhileAPollIsPendingReturnsToTheServicesAndThePollDoesNothing) {
    open_wizard(0);
    to_services();
    click("googleButton");
    ASSERT_EQ(page(), "waitListPage");
    auto* label = child<QLabel>("cloudWaitLabel4");
    click("cloudBackButton4");
    // Read after Back, not before, so any later difference in the label can only come from a poll
    // that went on running.
    const QString dots = label->text();
    EXPECT_EQ(page(), "cloudPage2");
    EXPECT_TRUE(wizard()->file_name().empty());
    // A file now would be found by a poll that still ran.
    other_host_writes({"Prayer.hvprayer"}, kDriveText);
    QTest::qWait(50);
    EXPECT_EQ(page(), "cloudPage2");
    EXPECT_EQ(label->text(), dots);
    EXPECT_TRUE(results.empty());
}

TEST_F(TavrenDrive, BackOnTheFileWaitInModeZeroEmptiesTheName) {
    // One name in the index skips the list page: the wizard picks it and goes on to wait for the
    // file. Two names, as in the list tests, stop at fileListPage instead.
    index_names({"Prayer.hvprayer"});
    open_wizard(0);
    to_services();
    click("googleButton");
    ASSERT_EQ(page(), "cloudPage3");
    EXPECT_EQ(wizard()->file_name(), "Prayer.hvprayer");
    click("cloudBackButton3");
    EXPECT_EQ(page(), "cloudPage2");
    EXPECT_TRUE(wizard()->file_name().empty());
    // Leaves time for a poll of the file wait to fire; it must not pull the wizard off the
    // services page again.
    QTest::qWait(50);
    EXPECT_EQ(page(), "cloudPage2");
}

TEST_F(TavrenDrive, BackOnAWaitingPageInAnotherModeCancels) {
    struct Case {
        int mode;
        const char* back;
    };
    // Mode two starts beyond the services page, so Back has no earlier choice to return to and
    // answers with a cancel. The number of indexed names decides the page reached: none gives
    // waitListPage, one gives cloudPage3, two give fileListPage.
    for (const Case& c : {Case{2, "cloudBackButton4"}, Case{2, "cloudBackButton3"}, Case{2, "fileListBack"}}) {
        SCOPED_TRACE(c.back);
        // Each case starts afresh. The old wizard closes before its service is replaced, and the
        // results are cleared after the close, so nothing it reported is counted. The new service
        // keeps the names of one case out of the next.
        close_wizard();
        results.clear();
        driveService = std::make_unique<tavrentest::BusyShareService>();
        if (std::string(c.back) == "cloudBackButton3") index_names({"Prayer.hvprayer"});
        if (std::string(c.back) == "fileListBack") index_names({"Prayer.hvprayer", "Work.hvprayer"});
        open_wizard(c.mode);
        click(c.back);
        EXPECT_EQ(results, std::vector<int>{HVErrC_okCancel});
    }
}

TEST_F(TavrenDrive, ANewChoiceAfterBackOnTheListIsActedOn) {
    // Two files are needed: with a single one the wizard would choose it without showing the list.
    other_host_writes({"Prayer.hvprayer", "Work.hvprayer"}, kDriveText);
    open_wizard(0);
    to_services();
    click("googleButton");
    ASSERT_EQ(page(), "fileListPage");
    click("fileListBack");
    ASSERT_EQ(page(), "cloudPage2");
    // The same service is chosen twice, so anything remembered from the abandoned round must not
    // block the second one. The list has to appear again and its row has to lead to an installed
    // file.
    click("googleButton");
    ASSERT_EQ(page(), "fileListPage");
    choose_row(0);
    ASSERT_TRUE(wait_for_result());
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(wizard()->installed_path(), installed_file("Prayer.hvprayer"));
}

TEST_F(TavrenDrive, NextOnTheExplanationEmptiesAChosenName) {
    index_names({"Prayer.hvprayer"});
    open_wizard(0);
    to_services();
    click("googleButton");
    ASSERT_EQ(wizard()->file_name(), "Prayer.hvprayer");
    // Jumps straight to the explanation while the name is still held. Back would have emptied it
    // already, and then the click on Next would prove nothing.
    wizard()->go_cloud1();
    click("cloudNextButton1");
    EXPECT_TRUE(wizard()->file_name().empty());
    EXPECT_TRUE(wait_for_page("cloudPage2"));
}

TEST_F(TavrenDrive, APollPendingWhenTheWizardGoesIsDropped) {
    open_wizard(0);
    to_services();
    click("googleButton");
    ASSERT_EQ(page(), "waitListPage");
    close_wizard();
    // The file is written only after the wizard has closed, so a poll that outlived it would find
    // something to install. Neither a result nor an installed file may appear.
    other_host_writes({"Prayer.hvprayer"}, kDriveText);
    QTest::qWait(50);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(installed_file("Prayer.hvprayer"))));
}
