#ifndef LINKEDTESTSUPPORT_H
#define LINKEDTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/log/hvlog.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvexternaldbmerge.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/cloudplacetestsupport.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/apptestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace linkedtest {

const char* const kFile = "prayers.hvprayer";
const int kShareFolder = 'l';
const int kCloudDrive = 'g';

// The running program is release 2.8 of the prayer program, with settings
// of its own (the host label lives there).
class PrayerRelease : public ::testing::Environment {
public:
    void SetUp() override {
        m_app = new hvtest::DefaultModeApp(1, m_argv, "HarvoltPrayer", "Harvolt Prayer", ".hvprayer", "2.8.00", "", "",
                                           "", "Harvolt", "", "", "", "", "", "", "");
        ASSERT_EQ(m_app->init_params(), HVErrC_ok);
    }
    void TearDown() override { delete m_app; }

private:
    char m_arg0[13] = "linked_tests";
    char* m_argv[1] = {m_arg0};
    hvtest::DefaultModeApp* m_app = nullptr;
};

// Two computers, "alpha" and "beta", each with its own home and its own
// database file of one name, linked through the test drive.
class TwoHosts : public ::testing::Test {
protected:
    enum { kAlpha = 0, kBeta = 1 };

    void SetUp() override {
        HVError::instance()->set_stream(nullptr, 5);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            m_environment.push_back({name, value == nullptr ? std::string() : value});
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string base = hvtest::fresh_dir(std::string(test->test_suite_name()) + "." + test->name());
        m_hosts.emplace_back("alpha", base + "/alpha");
        m_hosts.emplace_back("beta", base + "/beta");
    }
    void TearDown() override {
        for (int host : {kAlpha, kBeta}) {
            as(host);
            m_db[host].reset();
        }
        SimulatedHost::leave();
        for (const auto& entry : m_environment) setenv(entry.first.c_str(), entry.second.c_str(), 1);
        HVError::instance()->clear_details();
    }

    void as(int host) { m_hosts[host].activate(); }
    HVDatabase& db(int host) { return *m_db[host]; }
    std::string path(int host) const { return m_hosts[host].home() + "/docs/" + kFile; }
    HVExternalDB* copy(int host, int index = 0) { return m_db[host]->linked()->at(index); }

    // A minute later on every step: each write has a time of its own.
    void tick() { m_clock.advance_seconds(60); }

    // The host makes a new database file (or opens the one at its path).
    void open(int host, bool create = true) {
        as(host);
        tick();
        m_db[host].reset(new HVDatabase("HarvoltTest"));
        const int status = create ? m_db[host]->create(path(host), false)
                                  : m_db[host]->open(path(host), false, std::string(), false, true, true);
        ASSERT_FALSE(is_error(status)) << message();
    }
    void link(int host, int kind = kShareFolder) {
        as(host);
        ASSERT_FALSE(is_error(m_db[host]->linked()->link_external(kind, kFile, 0, nullptr))) << message();
    }
    // The other host starts from a copy of this host's file, as a user who
    // carries the file over does.
    void carry_file(int from, int to) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_hosts[to].home() + "/docs")));
        ASSERT_TRUE(hvtest::write_file(path(to), hvtest::read_file(path(from)))) << path(to);
    }

    // A new record with the text variable "t".
    int add(int host, const std::string& text) {
        as(host);
        tick();
        std::unique_ptr<hvtest::TestNode> node(new hvtest::TestNode());
        node->add_variable(new HVVariable("t", text, true));
        if (is_error(m_db[host]->add_object(node.get(), nullptr, std::string(), std::string(), -1, "Add", -1)))
            return -1;
        return node.release()->id();
    }
    void edit(int host, int id, const std::string& text) {
        as(host);
        tick();
        HVDatabase& database = db(host);
        ASSERT_EQ(database.begin_edit(id, false, 1), HVErrC_ok) << message();
        HVDBObject* record = database.find_object(id);
        record->set_variable("t", text, false);
        record->mark_modified(HV_LOCATION, true);
        ASSERT_EQ(database.commit_edit(id, "Edit"), HVErrC_ok) << message();
    }
    void save(int host) {
        as(host);
        tick();
        ASSERT_FALSE(is_error(db(host).save(true, false, false))) << message();
    }
    // The database window's pass: a replace only when nothing changed since the last save.
    int pull(int host) {
        as(host);
        tick();
        return db(host).linked()->pull_all(!db(host).changes()->changed_since_full_write());
    }

    // Both hosts hold the same file with the record "base" (alpha made it,
    // beta carried it over, its id in m_base); each is linked and alpha has
    // written its copy.
    void share_base() {
        open(kAlpha);
        m_base = add(kAlpha, "base");
        save(kAlpha);
        carry_file(kAlpha, kBeta);
        link(kAlpha);
        save(kAlpha);
        open(kBeta, false);
        link(kBeta);
        // Saved without a stamp: beta has not written its copy yet.
        ASSERT_FALSE(is_error(db(kBeta).save(false, false, false))) << message();
    }

    // Both hosts share "base"; alpha changes it and writes its copy; beta
    // then commits "beta only", which no full save of beta has taken in.
    void diverge() {
        share_base();
        edit(kAlpha, m_base, "base edited");
        save(kAlpha);
        add(kBeta, "beta only");
    }

    std::string text(int host, int id) {
        const HVDBObject* record = db(host).find_object(id);
        if (record == nullptr) return "<none>";
        const HVVariable* variable = record->find_variable("t", false);
        return variable == nullptr ? "<no t>" : variable->value();
    }
    // The id of the live record whose "t" is the text; -1 when none.
    int find(int host, const std::string& value) {
        for (int i = 0; i < db(host).object_slot_count(); ++i) {
            HVDBObject* record = db(host).object_at(i);
            const HVVariable* variable = record->find_variable("t", false);
            if (record->state() != 'D' && variable != nullptr && variable->value() == value) return record->id();
        }
        return -1;
    }
    // The live texts of a host's records, in table order.
    std::vector<std::string> texts(int host) {
        std::vector<std::string> out;
        for (int i = 0; i < db(host).object_slot_count(); ++i) {
            const HVDBObject* record = db(host).object_at(i);
            const HVVariable* variable = record->find_variable("t", false);
            if (record->state() != 'D' && variable != nullptr) out.push_back(variable->value());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string cloud_log(int host) {
        as(host);
        return HVLog::instance()->read("cloud");
    }
    // The id index names every record by its own id.
    void expect_index_agrees(int host) {
        for (int i = 0; i < db(host).object_slot_count(); ++i) {
            HVDBObject* record = db(host).object_at(i);
            EXPECT_EQ(db(host).find_object(record->id()), record) << "record " << record->id();
        }
    }
    static std::string message() {
        const HVErrDetails* detail = HVError::instance()->current_detail();
        return detail == nullptr ? std::string() : detail->message(0);
    }
    TestDrive& drive() { return TestDrive::instance(); }

    HVFixedClock m_clock{HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)};
    TestDriveScope m_drive;
    std::vector<SimulatedHost> m_hosts;
    std::unique_ptr<HVDatabase> m_db[2];
    std::vector<std::pair<std::string, std::string>> m_environment;
    int m_base = -1;
};

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace linkedtest

#endif
