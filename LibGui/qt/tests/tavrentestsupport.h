#ifndef TAVRENTESTSUPPORT_H
#define TAVRENTESTSUPPORT_H

// The first-run wizard over a database window of the prayer program's
// identity, with a real shared folder that another computer ("HostB") writes
// to, and a cloud drive whose client and service are doubles.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/dialog/hvtavrenloadqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrentest {

inline std::string& host_label() {
    static std::string label = "HostA";
    return label;
}

inline std::string labelled_host() { return host_label(); }

// The host label the next service takes.
inline void become_host(const std::string& label) {
    host_label() = label;
    HVParam::instance()->set_system_value("Hostname", "");
}

// The prayer program's identity with its logo.
class TavrenApp : public HVApplicationQt {
public:
    TavrenApp()
        : HVApplicationQt(1, arguments(), static_cast<HVQtApp*>(QCoreApplication::instance()), "HarvoltPrayer",
                          "Harvolt Prayer", ".hvprayer", "2.8.00", "HarvoltPrayer-2-8-00-7", "2026-12-15",
                          "Prayer notes", "Harvolt", "harvolt.example", "Copyright", "Authors", kLogo,
                          "support@harvolt.example", "", "") {}
    int open_file(const std::string& /*path*/) override { return HVErrC_ok; }
    static constexpr const char* kLogo = ":/LibGui/images/128/Harvolt.png";

private:
    static char** arguments() {
        static char arg0[] = "harvoltprayer";
        static char* args[] = {arg0, nullptr};
        return args;
    }
};

// The window the wizard installs its file for.
class FirstRunWindow : public HVDBManagerQt {
public:
    explicit FirstRunWindow(HVDatabase* database) : HVDBManagerQt(database) {}
};

// A shared-folder service that holds its lock for the first few questions
// for the contents, as when the service's thread is busy with the index.
class BusyShareService : public HVLocalService {
public:
    int take_remote_text(const std::string& fileName, std::string& text) override {
        ++takes;
        if (busyTakes > 0) {
            --busyTakes;
            text.clear();
            return HVErrC_ok;
        }
        return HVLocalService::take_remote_text(fileName, text);
    }
    int busyTakes = 0;
    int takes = 0;
};

// The cloud-drive client's answers, recorded.
struct DriveDouble {
    bool token = false;
    int signInStatus = HVErrC_ok;
    int startStatus = HVErrC_ok;
    std::vector<std::string> calls;
};

class TavrenTest : public ::testing::Test {
protected:
    TavrenTest() : m_settings("tavren") {
        // The home is the run's: what an earlier test installed goes.
        QDir(QString::fromStdString(HVApplication::app_data_dir())).removeRecursively();
        HVApplication::set_host_name_source(labelled_host);
        become_host("HostA");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        share = hvtest::fresh_dir(std::string("share-") + info->test_suite_name() + "-" + info->name());
        HVLocalService::set_share_folder(share);
        m_database = hvguitest::loaded_database();
        window = std::make_unique<FirstRunWindow>(m_database.get());
        shareService = std::make_unique<BusyShareService>();
        driveService = std::make_unique<BusyShareService>();
        HVTavrenLoadQt::set_poll_interval_ms(5);
        HVTavrenLoadQt::Places places;
        places.has_access_token = [this] {
            drive.calls.push_back("has_access_token");
            return drive.token;
        };
        places.sign_in = [this](bool on) {
            drive.calls.push_back(on ? "sign_in true" : "sign_in false");
            return drive.signInStatus;
        };
        places.start = [this] {
            drive.calls.push_back("start");
            return drive.startStatus;
        };
        places.drive_service = [this]() -> HVCloudService* { return driveService.get(); };
        places.share_service = [this]() -> HVCloudService* { return shareService.get(); };
        HVTavrenLoadQt::set_places(places);
    }
    ~TavrenTest() override {
        m_wizard.reset();
        HVTavrenLoadQt::set_places(HVTavrenLoadQt::Places());
        HVTavrenLoadQt::set_poll_interval_ms(1000);
        HVApplication::set_host_name_source(nullptr);
        HVError::instance()->clear_details();
    }

    // Another computer's copies of the files, recorded in the share's index.
    void other_host_writes(const std::vector<std::string>& files, const std::string& text = "{HVDatabase\n}\n") {
        become_host("HostB");
        HVLocalService other;
        for (const std::string& file : files) ASSERT_EQ(other.write_file(file, text), HVErrC_ok) << file;
        become_host("HostA");
        // File times count in seconds, and a service that read the index within
        // this second would not read it again.
        QFile index(QString::fromStdString(share + "/HarvoltPrayer-Local-index.txt"));
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        ASSERT_TRUE(index.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    // An index that names files no service would write (names from a damaged
    // or hostile index).
    void index_names(const std::vector<std::string>& files) {
        std::ofstream out(share + "/HarvoltPrayer-Local-index.txt");
        for (const std::string& file : files) ASSERT_EQ(HVCFile(file, "HostB").write(out, 0), HVErrC_ok);
    }
    std::string copy_of_other(const std::string& file) const { return share + "/HostB@" + file; }

    // The wizard, shown as the open wizard shows it, with its result recorded,
    // once its start step has run (as a user's first click comes after it).
    HVTavrenLoadQt* open_wizard(int mode, const std::string& name = std::string()) {
        m_wizard = std::make_unique<HVTavrenLoadQt>(window.get(), name, mode, window.get());
        m_wizard->set_restore_geometry(false);
        QObject::connect(m_wizard.get(), &HVDialogQt::finished_closing,
                         [this](int result) { results.push_back(result); });
        QSignalSpy started(m_wizard.get(), &HVDialogQt::finish_opening100);
        EXPECT_EQ(m_wizard->show_dialog(), HVErrC_ok);
        EXPECT_TRUE(started.wait(hvtest::kEventWaitMs));
        return m_wizard.get();
    }
    HVTavrenLoadQt* wizard() const { return m_wizard.get(); }
    void close_wizard() { m_wizard.reset(); }

    template <class T = QWidget>
    T* child(const char* name) const {
        T* found = m_wizard->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString page() const { return m_wizard->stacked_widget()->currentWidget()->objectName(); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    bool wait_for_page(const char* name, int ms = hvtest::kEventWaitMs) {
        return QTest::qWaitFor([&] { return page() == name; }, ms);
    }
    bool wait_for_result(int ms = hvtest::kEventWaitMs) {
        return QTest::qWaitFor([&] { return !results.empty(); }, ms);
    }
    // Selecting a row as a user does.
    void choose_row(int index) {
        auto* list = child<HVTreeWidgetQt>("fileList");
        QTreeWidgetItem* row = list->topLevelItem(index);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
    }
    std::string installed_file(const std::string& name) const { return HVApplication::app_data_dir() + "/" + name; }

    TavrenApp m_app;
    hvguitest::WindowSettings m_settings;
    hvguitest::RecordedDialogs dialogs;
    hvtest::QuietErrors quiet;
    std::string share;
    std::unique_ptr<HVDatabase> m_database;
    std::unique_ptr<FirstRunWindow> window;
    DriveDouble drive;
    std::unique_ptr<BusyShareService> shareService;
    std::unique_ptr<BusyShareService> driveService;
    std::vector<int> results;

private:
    std::unique_ptr<HVTavrenLoadQt> m_wizard;
};

}  // namespace tavrentest

#endif
