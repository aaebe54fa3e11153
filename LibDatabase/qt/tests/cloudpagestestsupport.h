#ifndef CLOUDPAGESTESTSUPPORT_H
#define CLOUDPAGESTESTSUPPORT_H

// The database window of the tests with its sharing places: a real shared
// folder in a folder of the test's own (another computer, "HostB", writes to
// it), and a cloud drive whose place and client are doubles that record what
// they are asked.
#include "LibComms/cloud/hvcloudinstance.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvcloudsettingsformqt.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibDatabase/tests/cloudplacetestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QDateTime>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace cloudtest {

inline std::string& host_label() {
    static std::string label = "HostA";
    return label;
}

inline std::string labelled_host() { return host_label(); }

inline void become_host(const std::string& label) {
    host_label() = label;
    HVParam::instance()->set_system_value("Hostname", "");
}

// A shared folder is the real one; the cloud drive is the test drive.
class MixedPlace : public HVCloudPlace {
public:
    std::ostream& dump(std::ostream& out, int indent) const override { return m_place->dump(out, indent); }
    int set_file(char type, const std::string& fileName) override {
        if (type == 'l') m_place = std::make_unique<HVCloudInstance>();
        return m_place->set_file(type, fileName);
    }
    void set_name(const std::string& fileName) override { m_place->set_name(fileName); }
    std::string status_text() const override { return m_place->status_text(); }
    std::string location_text() const override { return m_place->location_text(); }
    int cloud_state() const override { return m_place->cloud_state(); }
    bool changed_elsewhere() const override { return m_place->changed_elsewhere(); }
    bool is_available() const override { return m_place->is_available(); }
    bool is_receiving() const override { return m_place->is_receiving(); }
    bool is_sending() const override { return m_place->is_sending(); }
    bool needs_sign_in() const override { return m_place->needs_sign_in(); }
    std::string take_remote_text() override { return m_place->take_remote_text(); }
    int push(const std::string& text) override { return m_place->push(text); }

private:
    std::unique_ptr<HVCloudPlace> m_place = std::make_unique<linkedtest::TestCloudPlace>();
};

// The cloud-drive client's answers, and every call it was asked.
struct ClientDouble {
    bool credentials = true;
    bool token = false;
    int signInStatus = HVErrC_ok;
    std::vector<std::string> calls;
};

class CloudTest : public dbwintest::DBWindowTest {
protected:
    explicit CloudTest(const std::string& name) : DBWindowTest(name) {
        HVApplication::set_host_name_source(labelled_host);
        become_host("HostA");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        share = hvtest::fresh_dir(std::string("share-") + info->test_suite_name() + "-" + info->name());
        HVLocalService::set_share_folder(share);
        linkedtest::TestDrive::instance().reset();
        HVCloudPlace::install([] { return std::unique_ptr<HVCloudPlace>(new MixedPlace()); },
                              [] { linkedtest::TestDrive::instance().reset_read_state(); });
        shareService = std::make_unique<HVLocalService>();
        driveService = std::make_unique<HVLocalService>();
        HVCloudSettingsFormQt::Client places;
        places.has_client_credentials = [this] { return client.credentials; };
        places.has_access_token = [this] {
            client.calls.push_back("has_access_token");
            return client.token;
        };
        places.sign_in = [this](bool on) {
            client.calls.push_back(on ? "sign_in true" : "sign_in false");
            if (!on) client.token = false;
            return client.signInStatus;
        };
        places.drive_service = [this]() -> HVCloudService* { return driveService.get(); };
        places.share_service = [this]() -> HVCloudService* { return shareService.get(); };
        HVCloudSettingsFormQt::set_client(places);
    }
    ~CloudTest() override {
        HVCloudSettingsFormQt::set_client(HVCloudSettingsFormQt::Client());
        HVCloudPlace::install(nullptr, nullptr);
        HVApplication::set_host_name_source(nullptr);
    }

    static linkedtest::TestDrive& drive() { return linkedtest::TestDrive::instance(); }

    // Another computer's copies of the files, recorded in the share's index.
    void other_host_writes(const std::vector<std::string>& files, const std::string& text = "{HVDatabase\n}\n") {
        become_host("HostB");
        HVLocalService other;
        for (const std::string& file : files) ASSERT_EQ(other.write_file(file, text), HVErrC_ok) << file;
        become_host("HostA");
        // File times count in seconds: a service that read the index within
        // this second would not read it again.
        QFile index(QString::fromStdString(share + "/HarvoltPrayer-Local-index.txt"));
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        ASSERT_TRUE(index.setFileTime(QDateTime::currentDateTime().addSecs(5 + m_indexWrites++), QFileDevice::FileModificationTime));
    }

    // A link of the type, as the cloud page makes it, in mode 0 (no pull).
    HVExternalDB* link(dbwintest::TestDBWindow& window, char type, bool manual = false) {
        HVExternalDB* made = nullptr;
        EXPECT_EQ(window.db()->linked()->link_external(type, file_name_part(window.db()->file_name()), 0, &made), HVErrC_ok);
        if (made) made->set_manual(manual);
        return made;
    }

    std::string share;
    ClientDouble client;
    std::unique_ptr<HVLocalService> shareService;
    std::unique_ptr<HVLocalService> driveService;
    hvguitest::RecordedDialogs dialogs;

private:
    int m_indexWrites = 0;
};

// The resource image a button shows, to compare icons by their pictures.
inline QImage shown_image(const QPushButton& button) { return button.icon().pixmap(24, 24).toImage(); }
inline QImage cloud_image(const std::string& name) {
    return QIcon(QString::fromStdString(":/LibGui/images/32/" + name + ".png")).pixmap(24, 24).toImage();
}

}  // namespace cloudtest

#endif
