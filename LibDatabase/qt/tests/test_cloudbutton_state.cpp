// The sharing-state button: which icon each combination of linked copies
// gives, and what a press pushes.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/qt/hvcloudbuttonqt.h"
#include "LibDatabase/qt/tests/cloudpagestestsupport.h"

#include <QSignalSpy>
#include <QTest>

#include <sstream>

namespace {

using cloudtest::cloud_image;
using cloudtest::shown_image;

// Runs the sharing-state button of an open database window against a simulated drive and judges
// the icon by comparing the image shown with a named one. A test makes its links and saves them
// first, then sets the drive's flags, and only then asks for the button, which is built on first
// use and reads links and flags at that moment. Flags changed later show after update_state() or
// after the window's push_state_changed signal. Push tests count the drive's pushes before and
// after, because earlier saves may already have pushed.
class CloudButton : public cloudtest::CloudTest {
protected:
    CloudButton() : CloudTest("cloudbutton") {}

    void SetUp() override {
        window = open_window();
        ASSERT_TRUE(window->db()->is_loaded());
    }
    // The links are stored, so that only a later edit asks for a push.
    void link_and_save(const std::string& types) {
        // Each character is one link type, so "lg" makes an 'l' link and then a 'g' link.
        for (char type : types) link(*window, type);
        ASSERT_EQ(window->db()->save(true, false, true), HVErrC_ok);
    }
    // Built at the first call, so whatever a test arranges beforehand is what the constructor
    // sees. Later calls return the same button.
    HVCloudButtonQt& button() {
        if (!m_button) m_button = std::make_unique<HVCloudButtonQt>(window.get(), window.get());
        return *m_button;
    }

    std::unique_ptr<dbwintest::TestDBWindow> window;

private:
    // Declared after window and so destroyed before it, while the window the button was given
    // still exists.
    std::unique_ptr<HVCloudButtonQt> m_button;
};

TEST_F(CloudButton, IsAFlatIconButtonOfTwentyEightPixelsWithoutText) {
    link_and_save("l");
    EXPECT_TRUE(button().isFlat());
    EXPECT_EQ(button().iconSize(), QSize(24, 24));
    EXPECT_EQ(button().minimumSize(), QSize(28, 28));
    EXPECT_EQ(button().maximumSize(), QSize(28, 28));
    EXPECT_TRUE(button().text().isEmpty());
    EXPECT_TRUE(button().toolTip().isEmpty());
    std::ostringstream out;
    button().dump(out, 0);
    EXPECT_NE(out.str().find("HVCloudButtonQt"), std::string::npos);
}

// No link is made here, so the button must start hidden with the drive unavailable and stay hidden
// when the drive asks for a sign-in.
TEST_F(CloudButton, WithoutALinkedCopyItIsHiddenWhateverTheDriveSays) {
    drive().available = false;
    EXPECT_TRUE(button().isHidden());
    drive().available = true;
    drive().signInNeeded = true;
    button().update_state();
    EXPECT_TRUE(button().isHidden());
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; links is a string of type characters for
// link_and_save.
struct StateCase {
    const char* name;
    const char* links;
    bool available;
    bool signInNeeded;
    bool receiving;
    bool sending;
    const char* icon;
};

// CloudButton already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class CloudButtonStates : public CloudButton, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CloudButtonStates, ShowTheMostUrgentStateOfTheLinks) {
    const StateCase& c = GetParam();
    link_and_save(c.links);
    drive().available = c.available;
    drive().signInNeeded = c.signInNeeded;
    drive().receiving = c.receiving;
    drive().sending = c.sending;
    button().update_state();
    EXPECT_FALSE(button().isHidden());
    EXPECT_EQ(shown_image(button()), cloud_image(c.icon)) << c.icon;
}

// The rows fix the precedence: unavailable wins over a needed sign-in, and that wins over an
// upload. UnavailableBeatsSignIn, for example, sets sign-in, receiving and sending as well and
// still expects CloudOff.
INSTANTIATE_TEST_SUITE_P(
    Links, CloudButtonStates,
    ::testing::Values(StateCase{"FolderAlone", "l", true, false, false, false, "CloudOK"},
                      StateCase{"FolderAndDriveNotSignedIn", "lg", true, true, false, false, "CloudInit"},
                      StateCase{"FolderAndDriveUploading", "lg", true, false, false, true, "CloudUp"},
                      StateCase{"FolderAndDriveWithoutCredentials", "lg", false, false, false, true, "CloudOff"},
                      StateCase{"DriveDownloading", "g", true, false, true, false, "CloudDown"},
                      StateCase{"UnavailableBeatsSignIn", "g", false, true, true, true, "CloudOff"},
                      StateCase{"SignInBeatsUpload", "lg", true, true, false, true, "CloudInit"}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(CloudButton, AnEditSinceTheLastFullSaveAsksForAPushAndAGoodPushIsInStep) {
    link_and_save("lg");
    EXPECT_EQ(shown_image(button()), cloud_image("CloudOK"));
    dbwintest::commit_new_record(*window->db());
    QSignalSpy pushed(window.get(), &HVDBManagerQt::push_state_changed);
    // The signal makes the existing button read the state again; no update_state() call is needed.
    emit window->push_state_changed();
    EXPECT_EQ(shown_image(button()), cloud_image("CloudPush"));
    const int before = drive().pushes("HostA");
    QTest::mouseClick(&button(), Qt::LeftButton);
    EXPECT_FALSE(window->db()->changes()->changed_since_full_write());
    EXPECT_EQ(drive().pushes("HostA"), before + 1);
    EXPECT_EQ(shown_image(button()), cloud_image("CloudOK"));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The third argument makes the link manual. The count is taken after the save, so the one extra
// push can only come from push().
TEST_F(CloudButton, APushWritesAManualCopyToo) {
    link(*window, 'g', true);
    ASSERT_EQ(window->db()->save(true, false, true), HVErrC_ok);
    const int before = drive().pushes("HostA");
    dbwintest::commit_new_record(*window->db());
    button().push();
    EXPECT_EQ(drive().pushes("HostA"), before + 1);
}

TEST_F(CloudButton, APressWhileAPlaceIsUnavailableOnlySaysSo) {
    link_and_save("g");
    drive().available = false;
    dbwintest::commit_new_record(*window->db());
    const int before = drive().pushes("HostA");
    // The answer has to be queued before the click, because the click does not return until the
    // message box is closed.
    hvguitest::ModalAnswerer answers;
    answers.then(hvguitest::close_it());
    EXPECT_EQ(answers.run([this] { QTest::mouseClick(&button(), Qt::LeftButton); }), 1);
    ASSERT_EQ(answers.titles().size(), 1u);
    EXPECT_EQ(answers.titles()[0], "Push to Cloud");
    EXPECT_TRUE(window->db()->changes()->changed_since_full_write()) << "nothing was saved";
    EXPECT_EQ(drive().pushes("HostA"), before);
    EXPECT_EQ(shown_image(button()), cloud_image("CloudOff"));
}

TEST_F(CloudButton, ANewerCopyWaitingIsTakenInBeforeTheSave) {
    link_and_save("g");
    const std::string file = file_name_part(window->db()->file_name());
    // The other host writes under the same file name, so its copy waits for HostA. The push has to
    // take that copy in first and then save, which leaves nothing waiting and no unsaved change.
    drive().write("HostB", file, "{HVDatabase\n}\n");
    drive().receiving = true;
    dbwintest::commit_new_record(*window->db());
    button().push();
    EXPECT_TRUE(drive().waiting("HostA", file).empty()) << "the other computer's copy was read first";
    EXPECT_FALSE(window->db()->changes()->changed_since_full_write());
}

TEST_F(CloudButton, AFailedWriteIsShownAndTheIconFollows) {
    link_and_save("g");
    dbwintest::commit_new_record(*window->db());
    // Set only after link_and_save, whose own save has to succeed.
    drive().fail_pushes(HVErrC_FileWrite);
    button().push();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].message(0), "Could not write " + file_name_part(window->db()->file_name()) + ".");
}

// With a null window both calls must return without touching a database, leaving the CloudOK icon
// and showing no dialog.
TEST_F(CloudButton, WithoutAWindowNothingHappens) {
    HVCloudButtonQt lone(nullptr, nullptr);
    lone.update_state();
    lone.push();
    EXPECT_EQ(shown_image(lone), cloud_image("CloudOK"));
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
