// The cloud settings page: what it shows of the links, the client and the
// places, and the links its check boxes, sign-in and sign-out make or remove.
#include "LibComms/email/hvurlopener.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvcloudsettingsformqt.h"
#include "LibDatabase/qt/tests/cloudpagestestsupport.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvtavrenloadqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <sstream>

namespace {

// Exercises the cloud settings page on an open database window, with a simulated client and other
// hosts' files standing for the cloud places. The fixture builds the page on first use, so links,
// credentials and tokens set before that are read as it is built, while later changes need
// update_display(). Tests then work the child widgets, found by object name, and check the result
// in the database's linked copies, the client's recorded calls or the dialogs shown. The opener
// here takes the place of the program's URL opener for its own lifetime and records addresses
// instead of opening them.
class RecordingOpener : public HVUrlOpener {
public:
    // install() hands back the opener it replaces, and the destructor puts that one back. Nested
    // openers must therefore end in reverse order, as scoped objects do.
    RecordingOpener() : m_former(HVUrlOpener::install(this)) {}
    ~RecordingOpener() override { HVUrlOpener::install(m_former); }
    // Reports success, so the caller goes on as if the address had been opened.
    bool open_url(const QUrl& url) override {
        urls.push_back(url.toString().toStdString());
        return true;
    }
    std::vector<std::string> urls;

private:
    HVUrlOpener* m_former;
};

class CloudPage : public cloudtest::CloudTest {
protected:
    CloudPage() : CloudTest("cloudpage") {}

    void SetUp() override {
        window = open_window();
        ASSERT_TRUE(window->db()->is_loaded());
    }
    // The context is set before the first update_display(), which needs the database to show its
    // links. The checks are EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    HVCloudSettingsFormQt& page() {
        if (!m_page) {
            m_page = std::make_unique<HVCloudSettingsFormQt>(nullptr);
            m_page->set_restore_geometry(false);
            EXPECT_EQ(m_page->set_context(window->db(), window.get()), HVErrC_ok);
            EXPECT_EQ(m_page->update_display(), HVErrC_ok);
        }
        return *m_page;
    }
    // Looks a widget up by type and object name, building the page if it does not exist yet. A
    // test that calls this before arranging its links gets a page that has not read them.
    template <class T>
    T* child(const char* name) {
        T* found = page().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QCheckBox* check(const char* name) { return child<QCheckBox>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // Counts in the database's linked copies, not on the page, so a check box that changed without
    // its link is noticed.
    int links(char type) const {
        int count = 0;
        for (int i = 0; i < window->db()->linked()->copies().size(); ++i)
            count += window->db()->linked()->at(i)->db_type() == type ? 1 : 0;
        return count;
    }

    std::unique_ptr<dbwintest::TestDBWindow> window;

private:
    // Has no parent widget, so this pointer is its only owner. Declared after window, it is
    // destroyed first, while the database it was given still exists.
    std::unique_ptr<HVCloudSettingsFormQt> m_page;
};

TEST_F(CloudPage, TheFormIsBuiltWithItsNamesAndTexts) {
    EXPECT_EQ(page().objectName(), "HVCloudSettingsFormQt");
    EXPECT_EQ(page().windowTitle(), "Form");
    EXPECT_EQ(child<QGroupBox>("googleGroup")->title(), "Google Drive");
    EXPECT_EQ(check("googleCheck")->text(), "Save to Google Drive");
    EXPECT_EQ(child<QGroupBox>("cloudShareGroup")->title(), "Cloud Share");
    EXPECT_EQ(check("shareCheck")->text(), "Save to Cloud Share");
    EXPECT_EQ(check("shareCheck")->toolTip(), "Save the application to iCloud to backup and share between devices.");
    EXPECT_EQ(check("cloudAutoCheck")->text(), "Automatic Save");
    EXPECT_EQ(button("infoButton")->toolTip(), "Show details of the last time we synced with the cloud.");
    EXPECT_EQ(child<QLabel>("deviceLabel")->text(), "Device Name");
    EXPECT_EQ(button("shareBrowse")->text(), "Select File");
    // isHidden() tells whether the widget itself was hidden, so it works although the page is
    // never shown here; isVisible() would be false for both groups.
    EXPECT_TRUE(child<QGroupBox>("iCloudGroup")->isHidden());
    EXPECT_FALSE(child<QGroupBox>("cloudShareGroup")->isHidden());
    std::ostringstream out;
    page().dump(out, 0);
    EXPECT_NE(out.str().find("HVCloudSettingsFormQt"), std::string::npos);
    EXPECT_NE(out.str().find("HVSettingsFormQt"), std::string::npos);
}

// The box is unchecked only because its group is hidden. Applying must not read that as a wish to
// unlink, so the count stays at 1.
TEST_F(CloudPage, WithoutCredentialsTheDriveGroupIsHiddenAndItsLinkKept) {
    client.credentials = false;
    link(*window, 'g');
    EXPECT_TRUE(child<QGroupBox>("googleGroup")->isHidden());
    EXPECT_FALSE(check("googleCheck")->isChecked());
    EXPECT_EQ(page().apply_settings(), HVErrC_ok);
    EXPECT_EQ(links('g'), 1) << "a hidden box says nothing about the link";
}

TEST_F(CloudPage, SignedOutWithoutALinkSignInChecksTheBoxAndLinks) {
    EXPECT_FALSE(check("googleCheck")->isEnabled());
    EXPECT_EQ(button("googleInit")->text(), "Sign In");
    EXPECT_FALSE(button("googleBrowse")->isEnabled());
    // The checks above have already built the page, so clearing here leaves only the calls made by
    // the click. The sign-in is the second of them, hence index 1.
    client.calls.clear();
    QTest::mouseClick(button("googleInit"), Qt::LeftButton);
    ASSERT_FALSE(client.calls.empty());
    EXPECT_EQ(client.calls[1], "sign_in true");
    EXPECT_TRUE(check("googleCheck")->isChecked());
    EXPECT_TRUE(check("googleCheck")->isEnabled());
    EXPECT_EQ(links('g'), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CloudPage, SignOutUnchecksAndRemovesTheLink) {
    client.token = true;
    link(*window, 'g');
    EXPECT_EQ(button("googleInit")->text(), "Sign Out");
    EXPECT_TRUE(check("googleCheck")->isChecked());
    QTest::mouseClick(button("googleInit"), Qt::LeftButton);
    // Searched for rather than indexed, because the calls made while the page was built are still
    // in the list.
    EXPECT_NE(std::find(client.calls.begin(), client.calls.end(), "sign_in false"), client.calls.end());
    EXPECT_FALSE(check("googleCheck")->isChecked());
    EXPECT_EQ(links('g'), 0);
    EXPECT_EQ(button("googleInit")->text(), "Sign In");
}

TEST_F(CloudPage, AFailedSignInIsShownAndChangesNothing) {
    // Builds the page before the failure is set, so the one dialog counted below belongs to the
    // click.
    page();
    client.signInStatus = report_warning(HVErrC_FileOpen, HV_LOCATION, "No browser.");
    QTest::mouseClick(button("googleInit"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "No browser.");
    EXPECT_FALSE(check("googleCheck")->isChecked());
    EXPECT_EQ(links('g'), 0);
}

TEST_F(CloudPage, AnEmptyDatabaseTakesTheSharedDataAtOnce) {
    const std::string file = file_name_part(window->db()->file_name());
    // A second database file with the same name in another folder; its text is then written as the
    // other host's copy.
    const std::string theirs = dbwintest::make_database_file(hvtest::fresh_dir("cloudpage-theirs"), file, 7);
    std::ifstream in(theirs);
    std::stringstream text;
    text << in.rdbuf();
    other_host_writes({file, "other.hvprayer"}, text.str());
    // The folder's service has fetched the copy, as its passes do.
    std::string fetched;
    // Called for its effect on the service, which has to hold the copy before the link is made.
    // The string it fills is not used afterwards.
    HVLocalService::instance()->take_remote_text(file, fetched);
    HVLocalService::instance()->refresh();
    // Makes the window's database count as empty, the case in which linking reads the shared data
    // at once.
    window->db()->content = false;
    check("shareCheck")->click();
    EXPECT_EQ(links('l'), 1);
    EXPECT_NE(window->db()->linked()->report().find(file + " has data."), std::string::npos)
        << "the folder's copy was read as the link was made";
}

// The counterpart of the empty database: the content flag is left alone, so linking adds the link
// but the number of object slots must not change.
TEST_F(CloudPage, ADatabaseWithContentKeepsItsDataWhenLinked) {
    other_host_writes({"other.hvprayer"});
    const int before = window->db()->object_slot_count();
    check("shareCheck")->click();
    EXPECT_EQ(links('l'), 1);
    EXPECT_EQ(window->db()->object_slot_count(), before);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CloudPage, TogglingSharingTenTimesLeavesOneLinkOrNone) {
    for (int i = 0; i < 10; ++i) {
        check("shareCheck")->click();
        // Even passes link and odd ones unlink: pass 0 leaves one link, pass 1 none, and pass 9,
        // the last, none.
        EXPECT_EQ(links('l'), i % 2 == 0 ? 1 : 0) << i;
    }
    EXPECT_FALSE(check("shareCheck")->isChecked());
    EXPECT_EQ(window->db()->linked()->copies().size(), 0);
}

TEST_F(CloudPage, SelectFileNeedsTwoFilesInThePlace) {
    other_host_writes({"one.hvprayer"});
    EXPECT_FALSE(button("shareBrowse")->isEnabled());
    other_host_writes({"two.hvprayer"});
    // The page was built while there was one file, so it has to be refreshed to count the second.
    page().update_display();
    EXPECT_TRUE(button("shareBrowse")->isEnabled());
    EXPECT_FALSE(button("googleBrowse")->isEnabled()) << "not signed in";
    // The token is the only thing changed before the last check, so it alone decides whether the
    // Google button is enabled.
    client.token = true;
    page().update_display();
    EXPECT_TRUE(button("googleBrowse")->isEnabled());
}

TEST_F(CloudPage, SelectFileOpensTheFirstRunWizard) {
    other_host_writes({"one.hvprayer", "two.hvprayer"});
    page().update_display();
    page().show();
    ASSERT_TRUE(button("shareBrowse")->isEnabled());
    bool wizard = false;
    hvguitest::ModalAnswerer answers;
    // Runs inside the wizard's own event loop while the click is still waiting, which is why the
    // local flag can be captured by reference. Closing with okCancel ends the wizard without a
    // choice.
    answers.then([&wizard](QWidget* modal) {
        auto* opened = dynamic_cast<HVTavrenLoadQt*>(modal);
        wizard = opened != nullptr;
        if (opened) opened->close_dialog(HVErrC_okCancel, true);
    });
    EXPECT_EQ(answers.run([this] { QTest::mouseClick(button("shareBrowse"), Qt::LeftButton); }), 1);
    EXPECT_TRUE(wizard);
}

// driveManual applies to a 'g' link and shareManual to any other type; automatic is the expected
// state of the check box.
struct AutoCase {
    const char* name;
    const char* links;
    bool driveManual;
    bool shareManual;
    bool automatic;
};

class CloudPageAuto : public CloudPage, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(CloudPageAuto, TheSharedFolderReadLastDecides) {
    const AutoCase& c = GetParam();
    // The links are made before the first check() call builds the page, so its first display
    // already reads them.
    for (char type : std::string(c.links)) link(*window, type, type == 'g' ? c.driveManual : c.shareManual);
    EXPECT_EQ(check("cloudAutoCheck")->isChecked(), c.automatic);
}

// The two "gl" rows have opposite flags, and in both the box follows the folder: a manual drive
// with an automatic folder gives checked, the reverse gives unchecked. With no link at all the box
// is checked.
INSTANTIATE_TEST_SUITE_P(Links, CloudPageAuto,
                         ::testing::Values(AutoCase{"NoLink", "", false, false, true},
                                           AutoCase{"ManualDrive", "g", true, false, false},
                                           AutoCase{"ManualDriveAutomaticFolder", "gl", true, false, true},
                                           AutoCase{"AutomaticDriveManualFolder", "gl", false, true, false}),
                         [](const ::testing::TestParamInfo<AutoCase>& info) { return std::string(info.param.name); });

// One check box serves both links, with the opposite sense: unchecked means manual. Nothing is
// expected in the links until apply_settings() has run.
TEST_F(CloudPage, ApplyingSetsTheManualFlags) {
    link(*window, 'g');
    link(*window, 'l');
    check("cloudAutoCheck")->setChecked(false);
    EXPECT_EQ(page().apply_settings(), HVErrC_ok);
    EXPECT_TRUE(window->db()->linked()->find('g')->is_manual());
    EXPECT_TRUE(window->db()->linked()->find('l')->is_manual());
}

TEST_F(CloudPage, TheDeviceNameIsStoredWhenTheEditingEnds) {
    auto* field = child<HVLineEditQt>("deviceField");
    EXPECT_EQ(field->get_text(), "HostA");
    page().show();
    field->setFocus();
    // Selecting everything makes the typed text replace "HostA" instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, "Kitchen");
    EXPECT_EQ(HVParam::instance()->system_value("Hostname", ""), "HostA") << "not at every key";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(HVParam::instance()->system_value("Hostname", ""), "Kitchen");
    // The emptied field is not followed by Return, so this time apply_settings() has to store it.
    // The default "unset" in the last check tells a stored empty name from a missing one.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(page().apply_settings(), HVErrC_ok);
    EXPECT_EQ(HVParam::instance()->system_value("Hostname", "unset"), "");
}

TEST_F(CloudPage, InfoShowsTheMergeInformation) {
    link(*window, 'l');
    std::string shown;
    hvguitest::ModalAnswerer answers;
    answers.then([&shown](QWidget* modal) {
        auto* details = dynamic_cast<HVDetailsQt*>(modal);
        // A fatal check inside the lambda leaves only the lambda, so the title and text are
        // checked again once the run is over.
        ASSERT_NE(details, nullptr);
        shown = details->text_field()->toPlainText().toStdString();
        details->close_dialog(HVErrC_ok, true);
    });
    answers.run([this] { QTest::mouseClick(button("infoButton"), Qt::LeftButton); });
    ASSERT_EQ(answers.titles().size(), 1u);
    EXPECT_EQ(answers.titles()[0], "Cloud Merge Information");
    EXPECT_EQ(shown, window->db()->linked()->report());
}

TEST_F(CloudPage, ThePrivacyLinkGoesThroughTheUrlFunction) {
    // Has to exist before the signal is emitted, or the address would go to the opener installed
    // before it.
    RecordingOpener opener;
    // The link text passed is arbitrary: the address expected comes from the application's web()
    // value, not from the label.
    emit child<QLabel>("privacyLabel")->linkActivated("anything");
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], HVApplication::instance()->web() + "/privacy");
    // With openExternalLinks on, QLabel would open the link itself and not emit linkActivated, so
    // the program's opener would be bypassed.
    EXPECT_FALSE(child<QLabel>("privacyLabel")->openExternalLinks());
    EXPECT_NE(child<QLabel>("privacyLabel")->text().indexOf("Privacy Policy"), -1);
}

}  // namespace
