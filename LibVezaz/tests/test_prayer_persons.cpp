// A prayer's updates and events take its person from the day check of every
// pass. A file saved before any pass handed the persons down holds none for
// them: it opens with the persons handed down and nothing counted as changed.
// A person the user gives the prayer still reaches them as a change of
// theirs, which is journalled with the edit and kept by a save, an undo, a
// redo and a replay of the session.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hvtest::kPrayerNow;

// The open comes the day after the file was made.
const long long kOpenedAt = kPrayerNow + 86400;

// An update or event of the file, with the summary that names it in a text.
struct ChildOfPrayer {
    int id;
    int prayerId;
    std::string summary;
};

// A file of two prayers, one for Anna and one for nobody, each with an update
// and an event, whose updates and events hold no person.
class PrayerPersons : public ::testing::Test {
protected:
    PrayerPersons() : m_clock(kPrayerNow) {}

    void SetUp() override {
        m_path = hvtest::fresh_dir("prayer_persons") + "/Prayers" + HVApplication::instance()->extension();
        make_file();
        // The upkeep of a new file and of a new day is done by an open before the test's.
        m_clock.set_unix_seconds(kOpenedAt - 3600);
        open(false);
        save_and_unload();
        const std::string saved = hvtest::read_file(m_path);
        m_madeText = without_persons_of_children(saved);
        ASSERT_TRUE(m_madeText != saved) << "the persons handed down were saved";
        ASSERT_TRUE(hvtest::write_file(m_path, m_madeText));
        m_clock.set_unix_seconds(kOpenedAt);
    }

    void make_file() {
        hvtest::QuietErrors quiet;
        HVVezaz made(HVVezaz_AppType);
        ASSERT_EQ(made.create(m_path, true), HVErrC_ok);
        HVDPerson* anna = nullptr;
        HVDPerson* ben = nullptr;
        ASSERT_EQ(made.person_mgr()->new_person(anna, "Anna"), HVErrC_ok);
        ASSERT_EQ(made.person_mgr()->new_person(ben, "Ben"), HVErrC_ok);
        m_anna = anna->id();
        m_ben = ben->id();
        HVDPrayerType* type = nullptr;
        ASSERT_EQ(made.prayer_mgr()->new_prayer_type(type), HVErrC_ok);
        for (int person : {m_anna, -1}) {
            HVDPrayer* prayer = nullptr;
            ASSERT_EQ(made.prayer_mgr()->new_prayer(prayer, type->id()), HVErrC_ok);
            if (person >= 0) prayer->set_person_id(person);
            m_prayers.push_back(prayer->id());
            HVDBObject* update = nullptr;
            HVDBObject* event = nullptr;
            ASSERT_EQ(made.journal_mgr()->new_journal(prayer, &update), HVErrC_ok);
            ASSERT_EQ(made.event_mgr()->new_event(prayer, &event), HVErrC_ok);
            for (HVDBObject* child : {update, event}) {
                const std::string summary = "Child" + std::to_string(m_children.size());
                dynamic_cast<HVDEntry*>(child)->set_summary(summary);
                m_children.push_back({child->id(), prayer->id(), summary});
            }
        }
        ASSERT_EQ(made.save(true, false, false), HVErrC_ok);
        ASSERT_EQ(made.unload(), HVErrC_ok);
    }

    // The summary field ("s" after the prefix) of one of the updates and events.
    bool is_summary_of_child(const std::string& line) const {
        const std::size_t at = line.find("+s!");
        if (at == std::string::npos) return false;
        const std::string summary = line.substr(at + 3);
        for (const ChildOfPrayer& made : m_children)
            if (made.summary == summary) return true;
        return false;
    }

    // An entry's person field: "P" after its prefix (the record's own "d+P"
    // names its parent).
    static bool is_person_field(const std::string& line) {
        return line.find("+P!") != std::string::npos && line.rfind("!d+P!", 0) != 0;
    }

    // The text as a file saved before any pass holds it: no person field in
    // the records of the updates and events.
    std::string without_persons_of_children(const std::string& text) const {
        std::istringstream lines(text);
        std::string kept;
        std::string line;
        bool inChild = false;
        while (std::getline(lines, line)) {
            if (is_summary_of_child(line)) inChild = true;
            if (line == "}") inChild = false;
            if (!inChild || !is_person_field(line)) kept += line + "\n";
        }
        return kept;
    }

    // The lines of the child's record in a file's text, from its summary on,
    // apart from its person field, whose value person holds.
    static std::string record_in(const std::string& text, const ChildOfPrayer& made, std::string& person) {
        person.clear();
        const std::size_t at = text.find("+s!" + made.summary + "\n");
        if (at == std::string::npos) return std::string();
        std::istringstream lines(text.substr(at, text.find("\n}", at) - at));
        std::string record;
        std::string line;
        while (std::getline(lines, line))
            if (is_person_field(line))
                person = line.substr(line.find("+P!") + 3);
            else
                record += line + "\n";
        return record;
    }

    // A call of the file's that succeeds; without a settings file of the
    // test's own some report that the host name cannot be kept.
    template <class Call>
    static void succeeds(Call call) {
        hvtest::QuietErrors quiet;
        ASSERT_EQ(call(), HVErrC_ok);
    }

    void save_and_unload() {
        succeeds([&] { return m_vezaz->save(true, false, false); });
        succeeds([&] { return m_vezaz->unload(); });
    }

    // Opened as the window opens it, keeping and replaying its session, with
    // the pass the window runs at the start.
    void open(bool readOnly) {
        m_vezaz.reset(new HVVezaz(HVVezaz_AppType));
        succeeds([&] {
            return readOnly ? m_vezaz->open_read_only(m_path, true, true)
                            : m_vezaz->open(m_path, false, std::string(), true, true, false);
        });
        succeeds([&] { return m_vezaz->update(0); });
    }

    HVDPrayer& prayer(int id) { return *dynamic_cast<HVDPrayer*>(m_vezaz->find_object(id)); }
    HVDEntry& child(const ChildOfPrayer& made) { return *dynamic_cast<HVDEntry*>(m_vezaz->find_object(made.id)); }

    // Every update and event has its prayer's person.
    void expect_persons_of_prayers() {
        for (const ChildOfPrayer& made : m_children)
            EXPECT_EQ(child(made).person_id(), prayer(made.prayerId).person_id()) << made.summary;
    }

    std::string session_text() { return hvtest::read_file(m_vezaz->session()->session_file_path(std::string())); }

    template <class Change>
    void commit(int id, const std::string& label, Change change) {
        const hvtest::QuietErrors quiet;
        hvtest::commit_change(*m_vezaz, &prayer(id), label, change);
    }

    HVFixedClock m_clock;
    std::string m_path;
    std::string m_madeText;
    int m_anna = -1;
    int m_ben = -1;
    std::vector<int> m_prayers;
    std::vector<ChildOfPrayer> m_children;
    std::unique_ptr<HVVezaz> m_vezaz;
};

TEST_F(PrayerPersons, AnOpenHandsThePersonsDownWithNothingCountedAsChanged) {
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "read-write");
        open(readOnly);
        expect_persons_of_prayers();
        EXPECT_EQ(child(m_children[0]).person_id(), m_anna);
        EXPECT_EQ(child(m_children[2]).person_id(), -1);
        for (const ChildOfPrayer& made : m_children)
            EXPECT_LT(child(made).modify_time().to_unix_seconds(), kOpenedAt) << made.summary;
        EXPECT_FALSE(m_vezaz->changes()->changed_since_full_write());
        if (readOnly) continue;
        save_and_unload();
        EXPECT_TRUE(hvtest::read_file(m_path) == m_madeText) << "a save after the open writes nothing";
    }
}

TEST_F(PrayerPersons, AnEditAfterTheOpenJournalsOnlyTheRecordItChanged) {
    open(false);
    commit(m_prayers[1], "Title", [&] { prayer(m_prayers[1]).set_summary("Renamed"); });
    const std::string session = session_text();
    EXPECT_NE(session.find("Renamed"), std::string::npos);
    for (const ChildOfPrayer& made : m_children)
        EXPECT_EQ(session.find(made.summary), std::string::npos) << made.summary;
}

TEST_F(PrayerPersons, APersonGivenByAnEditReachesTheUpdatesAndEventsAsTheirChange) {
    open(false);
    m_clock.advance_seconds(60);
    commit(m_prayers[0], "Person", [&] { prayer(m_prayers[0]).set_person_id(m_ben); });
    expect_persons_of_prayers();
    EXPECT_EQ(child(m_children[0]).person_id(), m_ben);
    const std::string session = session_text();
    for (const ChildOfPrayer& made : m_children) {
        const bool changed = made.prayerId == m_prayers[0];
        EXPECT_EQ(session.find(made.summary) != std::string::npos, changed) << made.summary;
        if (changed)
            EXPECT_EQ(child(made).modify_time().to_unix_seconds(), kOpenedAt + 60) << made.summary;
        else
            EXPECT_LT(child(made).modify_time().to_unix_seconds(), kOpenedAt) << made.summary;
    }

    succeeds([&] { return m_vezaz->session()->undo(); });
    succeeds([&] { return m_vezaz->update(0); });
    expect_persons_of_prayers();
    EXPECT_EQ(child(m_children[0]).person_id(), m_anna);
    succeeds([&] { return m_vezaz->session()->redo(); });
    succeeds([&] { return m_vezaz->update(0); });
    expect_persons_of_prayers();
    EXPECT_EQ(child(m_children[0]).person_id(), m_ben);

    // Left without a save, as a program that ended: the open replays the session.
    m_vezaz.reset();
    open(false);
    EXPECT_EQ(m_vezaz->undo_label(), "Person");
    expect_persons_of_prayers();
    EXPECT_EQ(child(m_children[0]).person_id(), m_ben);
    save_and_unload();
    // The save writes every person; of the records the edit did not reach, nothing else.
    const std::string saved = hvtest::read_file(m_path);
    for (const ChildOfPrayer& made : m_children) {
        std::string person;
        std::string personMade;
        const std::string record = record_in(saved, made, person);
        EXPECT_EQ(person, std::to_string(made.prayerId == m_prayers[0] ? m_ben : -1)) << made.summary;
        if (made.prayerId != m_prayers[0]) EXPECT_EQ(record, record_in(m_madeText, made, personMade)) << made.summary;
    }
    open(true);
    expect_persons_of_prayers();
    EXPECT_EQ(child(m_children[0]).person_id(), m_ben);
    EXPECT_EQ(child(m_children[2]).person_id(), -1);
}

}  // namespace
