// A first start takes over the file another computer shares: the open wizard
// opens the file the first-run wizard installed, not its default name.
#include "LibDatabase/qt/tests/wizardtestsupport.h"
#include "LibGui/qt/tests/tavrentestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QTest>

namespace {

using hvguitest::ModalAnswerer;

// Sets up a first start on which another computer has already shared a file. The host name, the
// share folder, the poll interval and the wizard's places are static settings, so the constructor
// replaces them and the destructor puts back the last two and the host name source. A single local
// service plays both the drive and the share.
class FirstRunLoad : public wizardtest::WizardTest {
protected:
    FirstRunLoad() : WizardTest("dbloadfirstrun"), m_share(hvtest::fresh_dir("dbloadshare")) {
        HVApplication::set_host_name_source(tavrentest::labelled_host);
        tavrentest::become_host("HostA");
        HVLocalService::set_share_folder(m_share);
        m_service.reset(new HVLocalService());
        // A short interval keeps the wizard's polling from slowing the test; the destructor sets
        // 1000 ms again.
        HVTavrenLoadQt::set_poll_interval_ms(5);
        HVTavrenLoadQt::Places places;
        places.has_access_token = [] { return true; };
        places.sign_in = [](bool) { return HVErrC_ok; };
        places.start = [] { return HVErrC_ok; };
        places.drive_service = [this]() -> HVCloudService* { return m_service.get(); };
        places.share_service = [this]() -> HVCloudService* { return m_service.get(); };
        HVTavrenLoadQt::set_places(places);
    }
    ~FirstRunLoad() override {
        // The installed functions capture this fixture, so they are replaced before its members
        // are destroyed.
        HVTavrenLoadQt::set_places(HVTavrenLoadQt::Places());
        HVTavrenLoadQt::set_poll_interval_ms(1000);
        HVApplication::set_host_name_source(nullptr);
    }

    std::string m_share;
    std::unique_ptr<HVLocalService> m_service;
};

TEST_F(FirstRunLoad, OpensTheInstalledSharedFile) {
    // The shared text comes from a real database file, because the installed copy has to open at
    // the end.
    const std::string text = hvtest::read_file(new_file("source.hvprayer", 3));
    tavrentest::become_host("HostB");
    {
        // Writing as HostB makes the file another computer's. The block ends this service before
        // the test goes back to being HostA.
        HVLocalService other;
        ASSERT_EQ(HVErrC_ok, other.write_file("Shared.hvprayer", text));
    }
    tavrentest::become_host("HostA");
    // An empty recent list is what leads the load wizard into the first-run wizard.
    ASSERT_TRUE(HVApplication::instance()->recent_files().empty());
    ModalAnswerer answers;
    answers.then([](QWidget* modal) {
        for (const char* button : {"initCloudButton", "cloudNextButton1", "googleButton"})
            modal->findChild<QPushButton*>(button)->click();
        // The wizard polls for the list and the file, then closes itself.
        EXPECT_TRUE(QTest::qWaitFor([modal] { return !modal->isVisible(); }, hvtest::kEventWaitMs));
    });
    // The default file is requested, but "complete" must name the installed one and the default
    // file must not come into being.
    load(m_window->default_file(), answers);
    const std::string installed = HVApplication::app_data_dir() + "/Shared.hvprayer";
    EXPECT_EQ((std::vector<QString>{"Database Load"}), answers.titles());
    EXPECT_EQ(std::vector<std::string>{"complete " + installed}, m_ends);
    EXPECT_TRUE(loaded(installed));
    EXPECT_FALSE(file_exists(m_window->default_file()));
    // The copy lies in the data folder and not in the test's own folder, so it is removed by hand.
    delete_file(installed, false);
}

}  // namespace
