#ifndef SHARETESTSUPPORT_H
#define SHARETESTSUPPORT_H

// Two computers, "alpha" and "beta", each with its own home and its own
// prayer file of one name, keep that file in step through the program's own
// sharing services: the share folder on disk, or the cloud drive's mirror
// folder carried to the test drive. The engine, the vezaz managers and the
// services are the real ones; only the computers are simulated, one after
// the other in this process.
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/linkedtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sharetest {

using linkedtest::SimulatedHost;

const char* const kFile = "prayers.hvprayer";

// The first message of the current error detail; "" when none.
inline std::string message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    return detail == nullptr ? std::string() : detail->message(0);
}

// Runs a step of the program; a thrown error detail becomes its message.
inline std::string thrown(const std::function<void()>& step) {
    try {
        step();
    } catch (const HVErrDetails& details) {
        return details.message(0);
    }
    return std::string();
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One kind of record the prayer program shares: how the user makes one, what
// text it shows and how that text is changed.
struct RecordKind {
    const char* name;
    std::function<int(HVVezaz&, HVDPrayer* parent, HVDBObject*& made)> add;
    std::function<std::string(const HVDBObject&)> text;
    std::function<void(HVDBObject&, const std::string&)> set_text;
    // The record as its domain manager finds it; null when the manager does not.
    std::function<const HVDBObject*(const HVVezaz&, int id)> managed;
};

inline std::string entry_summary(const HVDBObject& record) {
    const HVDEntry* entry = dynamic_cast<const HVDEntry*>(&record);
    return entry == nullptr ? "<not an entry>" : entry->summary();
}

inline void set_entry_summary(HVDBObject& record, const std::string& text) {
    if (HVDEntry* entry = dynamic_cast<HVDEntry*>(&record)) entry->set_summary(text);
}

inline const std::vector<RecordKind>& record_kinds() {
    static const std::vector<RecordKind> kinds = {
        {"prayer",
         [](HVVezaz& vezaz, HVDPrayer* parent, HVDBObject*& made) {
             HVDPrayer* prayer = nullptr;
             const int status = vezaz.prayer_mgr()->new_prayer(prayer, parent->type_id());
             made = prayer;
             return status;
         },
         entry_summary, set_entry_summary,
         [](const HVVezaz& vezaz, int id) -> const HVDBObject* { return vezaz.prayer_mgr()->find_prayer(id); }},
        {"prayer type",
         [](HVVezaz& vezaz, HVDPrayer*, HVDBObject*& made) {
             HVDPrayerType* type = nullptr;
             const int status = vezaz.prayer_mgr()->new_prayer_type(type);
             made = type;
             return status;
         },
         [](const HVDBObject& record) {
             const HVDPrayerType* type = dynamic_cast<const HVDPrayerType*>(&record);
             return type == nullptr ? std::string("<not a type>") : type->name();
         },
         [](HVDBObject& record, const std::string& text) {
             if (HVDPrayerType* type = dynamic_cast<HVDPrayerType*>(&record)) type->set_name(text);
         },
         [](const HVVezaz& vezaz, int id) -> const HVDBObject* { return vezaz.prayer_mgr()->find_prayer_type(id); }},
        {"person",
         [](HVVezaz& vezaz, HVDPrayer*, HVDBObject*& made) {
             HVDPerson* person = nullptr;
             const int status = vezaz.person_mgr()->new_person(person, "Ann Lee");
             made = person;
             return status;
         },
         [](const HVDBObject& record) {
             const HVDPerson* person = dynamic_cast<const HVDPerson*>(&record);
             return person == nullptr ? std::string("<not a person>") : person->first_name();
         },
         [](HVDBObject& record, const std::string& text) {
             if (HVDPerson* person = dynamic_cast<HVDPerson*>(&record)) person->set_first_name(text);
         },
         [](const HVVezaz& vezaz, int id) -> const HVDBObject* { return vezaz.person_mgr()->find_person(id); }},
        {"journal entry",
         [](HVVezaz& vezaz, HVDPrayer* parent, HVDBObject*& made) {
             return vezaz.journal_mgr()->new_journal(parent, &made);
         },
         entry_summary, set_entry_summary,
         [](const HVVezaz& vezaz, int id) -> const HVDBObject* { return vezaz.journal_mgr()->find_journal(id); }},
    };
    return kinds;
}

// The two computers and their prayer files, with the program's sharing
// services installed as at start-up; the share folder lies beside the homes.
// The services are made once per process, so the computer that becomes the
// running one has them take its host label again and read their index afresh,
// as the program does when it starts on that computer.
class Computers {
public:
    virtual ~Computers() = default;

protected:
    enum { kAlpha = 0, kBeta = 1 };

    void set_up(const std::string& clientId) {
        HVError::instance()->set_stream(nullptr, 5);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            m_environment.push_back({name, value == nullptr ? std::string() : value});
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_base = hvtest::fresh_dir(std::string("share.") + test->test_suite_name() + "." + test->name());
        m_hosts.emplace_back("alpha", m_base + "/alpha");
        m_hosts.emplace_back("beta", m_base + "/beta");
        m_share = m_base + "/share";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_share)));
        m_hosts[kAlpha].activate();
        ASSERT_EQ(HVCloudService::init_services(clientId, std::string()), HVErrC_ok);
        HVLocalService::set_share_folder(m_share);
        ASSERT_EQ(HVLocalService::share_folder(), m_share);
    }
    void tear_down() {
        for (int host : {kAlpha, kBeta}) {
            m_hosts[host].activate();
            m_db[host].reset();
        }
        HVCloudPlace::install(nullptr, nullptr);
        SimulatedHost::leave();
        for (const auto& entry : m_environment) setenv(entry.first.c_str(), entry.second.c_str(), 1);
        HVError::instance()->clear_details();
    }

    // The host becomes the running computer.
    void as(int host) {
        if (host == m_running) {
            m_hosts[host].activate();
            return;
        }
        if (m_running >= 0) leave_running(m_running);
        m_running = host;
        m_hosts[host].activate();
        HVLocalService::instance()->init_index();
        HVGCloudService::instance()->init_index();
        enter_running(host);
    }
    // What a computer's program does beyond the share folder when it stops
    // and starts (the cloud drive's web service).
    virtual void leave_running(int /*host*/) {}
    virtual void enter_running(int /*host*/) {}

    HVVezaz& db(int host) { return *m_db[host]; }
    std::string path(int host) const { return m_hosts[host].home() + "/docs/" + kFile; }
    std::string in_share(const std::string& name) const { return m_share + "/" + name; }
    std::string copy_path(int host) const { return in_share(m_hosts[host].name() + "@" + kFile); }
    std::string index_path() const {
        return in_share(HVApplication::instance()->application_name() + "-Local-index.txt");
    }
    HVExternalDB* copy(int host) { return m_db[host]->linked()->at(0); }

    // A minute later on every step: each write has a time of its own.
    void tick() { m_clock.advance_seconds(60); }

    void open(int host, bool create) {
        as(host);
        tick();
        m_db[host].reset(new HVVezaz(HVVezaz_AppType));
        const std::string failure = thrown([&] {
            const int status = create ? m_db[host]->create(path(host), false)
                                      : m_db[host]->open(path(host), false, std::string(), false, true, true);
            ASSERT_FALSE(is_error(status)) << message();
        });
        ASSERT_EQ(failure, "");
    }
    void link(int host, int kind = 'l') {
        as(host);
        ASSERT_FALSE(is_error(m_db[host]->linked()->link_external(kind, kFile, 0, nullptr))) << message();
    }
    // The other computer starts from a copy of this one's file, as a user who
    // carries the file over does.
    void carry_file(int from, int to) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_hosts[to].home() + "/docs")));
        ASSERT_TRUE(hvtest::write_file(path(to), hvtest::read_file(path(from)))) << path(to);
    }
    // A full save that stamps the file and writes the linked copies.
    void save(int host) {
        as(host);
        tick();
        ASSERT_EQ(thrown([&] { ASSERT_FALSE(is_error(db(host).save(true, false, false))) << message(); }), "");
    }
    // The database window's pass: it asks whether a copy changed elsewhere
    // (which has the service read the copies of the others), then pulls,
    // replacing only when nothing changed since the last full save.
    int pull(int host) {
        as(host);
        tick();
        int status = HVErrC_ok;
        const std::string failure = thrown([&] {
            db(host).linked()->changed_elsewhere();
            status = db(host).linked()->pull_all(!db(host).changes()->changed_since_full_write());
        });
        EXPECT_EQ(failure, "");
        return status;
    }

    // Both computers hold the file that alpha made with one prayer of one
    // type, each linked to the share folder and each having written its copy.
    void share_base() {
        open(kAlpha, true);
        make_base_prayer(kAlpha);
        save(kAlpha);
        carry_file(kAlpha, kBeta);
        link(kAlpha);
        save(kAlpha);
        open(kBeta, false);
        link(kBeta);
        save(kBeta);
        // Each has taken in the other's first write: from here on both merge.
        ASSERT_FALSE(is_error(pull(kAlpha))) << message();
        ASSERT_FALSE(is_error(pull(kBeta))) << message();
    }

    // The first prayer, of a new type, made by the user on the host.
    void make_base_prayer(int host) {
        as(host);
        HVDBObject* made = nullptr;
        ASSERT_EQ(thrown([&] {
                      HVDPrayerType* type = nullptr;
                      ASSERT_EQ(db(host).prayer_mgr()->new_prayer_type(type), HVErrC_ok) << message();
                      HVDPrayer* prayer = nullptr;
                      ASSERT_EQ(db(host).prayer_mgr()->new_prayer(prayer, type->id()), HVErrC_ok) << message();
                      prayer->set_summary("base prayer");
                      made = prayer;
                  }),
                  "");
        ASSERT_NE(made, nullptr);
        m_basePrayer = made->id();
    }
    HVDPrayer* base_prayer(int host) { return db(host).prayer_mgr()->find_prayer(m_basePrayer); }

    // A new record of the kind, made by the user on the host; its id.
    int add(int host, const RecordKind& kind) {
        as(host);
        tick();
        HVDBObject* made = nullptr;
        EXPECT_EQ(thrown([&] { EXPECT_EQ(kind.add(db(host), base_prayer(host), made), HVErrC_ok) << message(); }),
                  "");
        return made == nullptr ? -1 : made->id();
    }
    // The user edits the record's text on the host, through an edit transaction.
    void edit(int host, int id, const RecordKind& kind, const std::string& text) {
        as(host);
        tick();
        ASSERT_EQ(thrown([&] {
                      ASSERT_EQ(db(host).begin_edit(id, false, 1), HVErrC_ok) << message();
                      HVDBObject* record = db(host).find_live_object(id);
                      ASSERT_NE(record, nullptr);
                      kind.set_text(*record, text);
                      ASSERT_EQ(db(host).commit_edit(id, "Edit"), HVErrC_ok) << message();
                  }),
                  "");
    }
    // The record's text on the host; "<none>" when it has no live record of the id.
    std::string text(int host, int id, const RecordKind& kind) {
        const HVDBObject* record = db(host).find_live_object(id);
        return record == nullptr ? "<none>" : kind.text(*record);
    }
    // How many live records of the host show the text.
    int count_showing(int host, const RecordKind& kind, const std::string& shown) {
        int count = 0;
        for (int i = 0; i < db(host).object_slot_count(); ++i) {
            const HVDBObject* record = db(host).object_at(i);
            if (record != nullptr && record->state() != 'D' && kind.text(*record) == shown) ++count;
        }
        return count;
    }
    // The id index names every record of the table by its own id.
    void expect_index_agrees(int host) {
        for (int i = 0; i < db(host).object_slot_count(); ++i) {
            HVDBObject* record = db(host).object_at(i);
            EXPECT_EQ(db(host).find_object(record->id()), record) << "record " << record->id();
        }
    }
    std::string cloud_log(int host) {
        as(host);
        return HVLog::instance()->read("cloud");
    }
    // The database's whole text, as the next full save would write it.
    std::string exported(int host) {
        std::string out;
        EXPECT_EQ(db(host).transfer()->export_database(std::string(), &out, false, std::string()), HVErrC_ok) << message();
        return out;
    }

    HVFixedClock m_clock{HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)};
    std::string m_base;
    std::string m_share;
    std::vector<SimulatedHost> m_hosts;
    std::unique_ptr<HVVezaz> m_db[2];
    std::vector<std::pair<std::string, std::string>> m_environment;
    int m_basePrayer = -1;
    int m_running = -1;
};

class TwoComputers : public ::testing::Test, public Computers {
protected:
    void SetUp() override { set_up(std::string()); }
    void TearDown() override { tear_down(); }
};

}  // namespace sharetest

#endif
