// A loaded database is the same however few times the load fits and evaluates
// each record: files of several specs, a spec changed since the file was
// written, missing and unsettled variables, auto-numbers, references to other
// records and to ancestors, expressions, tombstones, an orphan and records filed
// before their parents give, after the load and after an edit, a reload and an
// undo, the records, values, containers and written texts kept beside them. So
// do children that their parent's spec fits to another spec (filed before and
// after the parent, an auto-number of the parent read where it never settles)
// and a record that its start-up script changes after the fits.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "LibDate/date/hvdateclock.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using hvtest::TestNode;

// Every stamp of a run takes the same time, so the written texts are fixed.
class FixedClock : public HVDateClock {
public:
    long long ticks() const override { return 1765000000LL * kTicksPerSecond; }
};

class ClockInstalled {
public:
    ClockInstalled() { HVDateClock::install(&m_clock); }
    ~ClockInstalled() { HVDateClock::install(nullptr); }
    ClockInstalled(const ClockInstalled&) = delete;
    ClockInstalled& operator=(const ClockInstalled&) = delete;

private:
    FixedClock m_clock;
};

void describe_variables(std::ostream& out, const HVDBObject& record) {
    for (int v = 0; v < record.variable_count(false); ++v) {
        const HVVariable* variable = record.variable_at(v, false);
        out << "  " << variable->tag() << '=' << variable->value() << (variable->is_initialised() ? " settled" : " open")
            << '\n';
    }
}

void describe_children(std::ostream& out, const char* label, const HVDBContainer<HVDBObject>& children) {
    if (children.size() == 0) return;
    out << "  " << label << ':';
    for (int c = 0; c < children.size(); ++c) out << ' ' << children.at(c)->id();
    out << '\n';
}

// Each record in table order with its place, spec, variables and children.
std::string described(const HVDatabase& database, const HVDBContainer<HVDBObject>& allNodes) {
    std::ostringstream out;
    for (int slot = 0; slot < database.object_slot_count(); ++slot) {
        const HVDBObject* record = database.object_at(slot);
        if (record == nullptr) continue;
        out << record->id() << " state=" << record->state() << " spec=" << record->spec_id()
            << " parent=" << record->parent_id() << " in=" << record->container_tag() << " as=" << record->member_tag()
            << '\n';
        describe_variables(out, *record);
        const TestNode* node = dynamic_cast<const TestNode*>(record);
        if (node != nullptr) describe_children(out, "children", node->children());
    }
    describe_children(out, "all nodes", allNodes);
    out << "changed since the full write: " << (database.changes()->changed_since_full_write() ? "yes" : "no") << '\n';
    return out.str();
}

std::string whole_text(HVDatabase& database) {
    std::string text;
    EXPECT_EQ(database.file_format()->write_file_text(text, 0, false, std::string(), 0), HVErrC_ok);
    return text;
}

// The stages a file goes through: loaded, one value of a parent edited and
// committed, reloaded from its base and session, and the edit undone.
std::string stages_of(const std::string& path) {
    HVDBContainer<HVDBObject> allNodes(std::string("DB:CH"));
    HVDatabase database("HarvoltTest");
    database.add_container(&allNodes);
    std::ostringstream out;
    if (database.open(path, false, std::string(), false, true, true) != HVErrC_ok) return "not loaded\n";
    out << "== loaded\n" << described(database, allNodes) << "== written\n" << whole_text(database);
    EXPECT_EQ(database.begin_edit(10, false, -1), HVErrC_ok);
    database.find_object(10)->set_variable("Title", "Garden", false);
    EXPECT_EQ(database.commit_edit(10, "Edit title"), HVErrC_ok);
    out << "== edited\n"
        << described(database, allNodes) << "== session\n"
        << hvtest::read_file(database.session()->session_file_path(path));
    EXPECT_EQ(database.session()->reload(), HVErrC_ok);
    out << "== reloaded\n" << described(database, allNodes);
    EXPECT_EQ(database.session()->undo(), HVErrC_ok);
    out << "== undone\n" << described(database, allNodes) << "== written\n" << whole_text(database);
    EXPECT_EQ(database.unload(), HVErrC_ok);
    return out.str();
}

// A file that cannot be loaded: what the load answered and said, the file
// named as "<file>".
std::string refusal_of(const std::string& path) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    int status = HVErrC_ok;
    const std::string thrown = hvtest::thrown_message([&] {
        status = database.open(path, false, std::string(), false, true, true);
    });
    std::string message = thrown.empty() ? HVError::instance()->current_message(0) : thrown;
    for (std::size_t at = message.find(path); at != std::string::npos; at = message.find(path))
        message.replace(at, path.size(), "<file>");
    std::ostringstream out;
    out << (thrown.empty() ? "answered " + std::to_string(status) : std::string("thrown")) << "\nloaded "
        << (database.is_loaded() ? "yes" : "no") << '\n'
        << message << '\n';
    return out.str();
}

TEST(FileLoadFit, LoadedFilesAndWhatFollowsMatchTheirKeptTexts) {
    const struct {
        const char* fixture;
        const char* kept;
        bool loads;
    } cases[] = {
        {"file/load_fit.hvdb", "file/load_fit.golden", true},
        {"file/load_fit_missing_spec.hvdb", "file/load_fit_missing_spec.golden", false},
        {"file/load_fit_refit.hvdb", "file/load_fit_refit.golden", true},
    };
    ClockInstalled clock;
    // The start-up script of one record of the refit file.
    ASSERT_EQ(HVScriptTrust::instance().trust("HVSet('Name', 'started');"), HVErrC_ok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string path = hvtest::fresh_dir("loadfit_" + std::to_string(&c - cases)) + "/fit.hvdb";
        ASSERT_TRUE(hvtest::write_file(path, hvtest::read_file(HV_TEST_DATA(c.fixture))));
        const std::string got = c.loads ? stages_of(path) : refusal_of(path);
        EXPECT_EQ(got, hvtest::read_file(HV_TEST_DATA(c.kept)));
    }
}

}  // namespace
