#ifndef SHAREDRIVETESTSUPPORT_H
#define SHAREDRIVETESTSUPPORT_H

// The two computers share their prayer file through the cloud drive of the
// tests (on 127.0.0.1). Each has its own mirror folder; the program's
// cloud-drive service keeps one mirror path per process, so the running
// computer's folder is moved onto that path when it starts and away when it
// stops. Its web service is made anew at each start, as the program's is:
// the tokens live in memory only, so it signs in through the browser step.
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/tests/webtestsupport.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibComms/web/hvwebfile.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibVezaz/tests/sharetestsupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace sharetest {

class DriveComputers : public webtest::WebTest, public Computers {
protected:
    void SetUp() override {
        WebTest::SetUp();
        set_up("client-1");
        m_mirrorPath = directory_part(HVGCloudService::instance()->index_path());
        ASSERT_FALSE(m_mirrorPath.empty());
        // Whatever an earlier test left on the path belongs to no computer here.
        QDir(QString::fromStdString(m_mirrorPath)).removeRecursively();
    }
    void TearDown() override {
        if (m_running >= 0) leave_running(m_running);
        tear_down();
        HVGoogleService::release_instance();
        WebTest::TearDown();
    }

    void enter_running(int host) override {
        const QString kept = QString::fromStdString(kept_mirror(host));
        const QString mirror = QString::fromStdString(m_mirrorPath);
        if (QDir(kept).exists()) {
            ASSERT_TRUE(QDir().rename(kept, mirror)) << kept.toStdString();
        } else {
            ASSERT_TRUE(QDir().mkpath(mirror));
        }
        time_passes(kept_mirror(host == kAlpha ? kBeta : kAlpha));
        HVGoogleService* made = new HVGoogleService();
        ASSERT_EQ(made->configure(m_mirrorPath, "client-1", std::string()), HVErrC_ok);
        HVGoogleService::replace_instance(made);
        made->start();
        ASSERT_TRUE(hvtest::wait_until([made] { return made->is_connected() && !made->is_download_busy(); }))
            << m_hosts[host].name() << " did not get onto the drive";
    }
    // The program stops once its uploads are done.
    void leave_running(int host) override {
        if (HVGoogleService* web = HVGoogleService::existing_instance()) {
            EXPECT_TRUE(settled(*web)) << m_hosts[host].name() << " still has files in transfer";
            HVGoogleService::release_instance();
        }
        const QString kept = QString::fromStdString(kept_mirror(host));
        ASSERT_TRUE(QDir().rename(QString::fromStdString(m_mirrorPath), kept)) << kept.toStdString();
    }

    // Half a minute passes between one computer's turn and the next: every
    // file time of the mirrors and of the drive moves back by as much. File
    // times are kept to the second, and the test's turns come faster than that.
    void time_passes(const std::string& otherMirror) {
        for (const std::string& folder : {m_mirrorPath, otherMirror}) {
            const QString path = QString::fromStdString(folder);
            for (const QString& name : QDir(path).entryList(QDir::Files)) {
                QFile file(path + "/" + name);
                const QDateTime modified = QFileInfo(file).lastModified();
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(modified.addSecs(-kTurnSeconds), QFileDevice::FileModificationTime));
            }
        }
        for (hvtest::FakeDriveItem& item : m_drive.items) {
            const QDateTime modified = QDateTime::fromString(QString::fromStdString(item.modified), Qt::ISODateWithMs);
            if (modified.isValid())
                item.modified = modified.addSecs(-kTurnSeconds).toUTC().toString(Qt::ISODateWithMs).toStdString();
        }
    }

    // The web service's pass (a push only wakes it for a pass to come), then
    // the event loop until its requests are answered.
    static bool settled(HVGoogleService& web) {
        if (is_error(web.run_pass())) return false;
        return hvtest::wait_until([&web] {
            if (web.is_listing() || web.is_upload_busy() || web.is_download_busy()) return false;
            for (int i = 0; i < web.file_count(); ++i)
                if (web.file_at(i)->is_upload_due()) return false;
            return true;
        });
    }
    HVGoogleService& web() { return *HVGoogleService::instance(); }
    // The running computer's copy as the web service knows it; null when unknown.
    HVWebFile* web_copy(int host) { return web().find_by_name(m_hosts[host].name() + "@" + kFile); }
    hvtest::FakeDriveItem* drive_copy(int host) { return m_drive.item_titled(m_hosts[host].name() + "@" + kFile); }

    std::string kept_mirror(int host) const { return m_hosts[host].home() + "/GoogleDrive"; }

    static const int kTurnSeconds = 30;
    std::string m_mirrorPath;
};

}  // namespace sharetest

#endif
