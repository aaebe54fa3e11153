/*
 * Finds records whose variables or place below a parent do not fit the specs, and keeps a list of
 * items describing them. A pass first drops the old findings, then visits the records changed
 * since the mark of the last check, running three tests on each; a test looks the record up by id
 * and may add an item. The mark moves on only when a pass leaves the list empty and met no locked
 * record with unfilled variables, so an open finding is made afresh by the next pass. Without a
 * database the checks return at once.
 */
#include "LibDatabase/db/hvdbchecker.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvexternaldb.h"
#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/hvvarspec.h"
#include "LibDate/date/hvdateclock.h"

#include <ostream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// As the mark of the last check, this makes every record count as changed, since a record is
// visited when its stamp lies above the mark.
const int kNeverChecked = -10000;
const char kDeleted = 'D';
const char* const kCloudPaused = "Cloud sync paused - Data from newer app version - Please update to latest app.";

long long clock_seconds() {
    return HVDateClock::current().ticks() / HVDateClock::kTicksPerSecond;
}

// The separator goes in only once there is text before it: "a" and "b" give "a, b", a single tag
// stands alone, and no tags give an empty text.
std::string joined(const std::vector<std::string>& tags) {
    std::string text;
    for (const std::string& tag : tags) {
        if (!text.empty()) text += ", ";
        text += tag;
    }
    return text;
}

// The tags of the record's own variables (not its parents') that the test picks.
template <class Test>
std::vector<std::string> variable_tags(const HVDBObject& record, Test picked) {
    std::vector<std::string> tags;
    // The count and the access below must pass the same flag, or the positions would run over a
    // different set of variables.
    const int count = record.variable_count(false);
    for (int i = 0; i < count; ++i) {
        const HVVariable* variable = record.variable_at(i, false);
        if (variable != nullptr && picked(*variable)) tags.push_back(variable->tag());
    }
    return tags;
}

}  // namespace

// The variable tags of each spec met in one pass, so that a record's
// variables are looked up by hash, not by a walk of the spec's list. A pass
// changes no spec, so a set stays right for the pass.
class HVDBChecker::SpecTags {
public:
    // Builds a spec's set the first time the spec is asked about and reuses it for later records
    // of the same spec, so the walk of its list is paid once per pass.
    bool has(const HVObjectSpec& spec, const std::string& tag) {
        auto found = m_tags.find(&spec);
        if (found == m_tags.end()) found = m_tags.emplace(&spec, tags_of(spec)).first;
        return found->second.count(tag) != 0;
    }

private:
    // The set holds views, not copies: the tag texts belong to the variable specs and must stay in
    // place as long as the set is used.
    static std::unordered_set<std::string_view> tags_of(const HVObjectSpec& spec) {
        std::unordered_set<std::string_view> tags;
        for (int i = 0; i < spec.var_spec_count(); ++i)
            if (const HVVarSpec* varSpec = spec.var_spec_at(i)) tags.insert(varSpec->tag());
        return tags;
    }

    std::unordered_map<const HVObjectSpec*, std::unordered_set<std::string_view>> m_tags;
};

namespace {

}  // namespace

HVDBChecker::HVDBChecker()
    : m_database(nullptr), m_lastCheckTime(0), m_lastCheckCount(kNeverChecked), m_deferredLocked(false) {}

HVDBChecker::~HVDBChecker() = default;

std::ostream& HVDBChecker::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBChecker", &out, indent);
    for (int i = 0; i < m_items.size(); ++i) d.add("m_items", dump_of(*m_items.at(i)), i);
    d.add("m_lastCheckTime", std::to_string(m_lastCheckTime));
    d.add("m_lastCheckCount", std::to_string(m_lastCheckCount));
    return d.flush();
}

// With force, the interval and the question about changes are both skipped, but the pass still
// visits only records stamped after the last mark; a look at every record needs reset first.
int HVDBChecker::check(int intervalSeconds, bool force) {
    if (m_database == nullptr) return HVErrC_ok;
    const long long now = clock_seconds();
    // The cheap clock test comes first, so within the interval the database is not asked at all.
    // With a last check at 1000 and an interval of 60, a call at 1059 returns here and one at 1060
    // goes on to ask for changes.
    if (!force && (now < m_lastCheckTime + intervalSeconds || !m_database->has_changes_since(m_lastCheckCount, false)))
        return HVErrC_ok;
    const int status = check_all();
    if (is_error(status)) return trace_error(HV_LOCATION);
    // While an item or a deferred record remains, the old marks must stay: the next pass removes
    // the items and would not find them again if their records lay below a newer mark.
    if (m_items.size() == 0 && !m_deferredLocked) {
        m_lastCheckTime = clock_seconds();
        m_lastCheckCount = HVUpdateCounter::main_counter(false);
    }
    return HVErrC_ok;
}

int HVDBChecker::check_all() {
    if (m_database == nullptr) return HVErrC_ok;
    m_deferredLocked = false;
    // Findings of these four kinds are rebuilt below, so the old ones go first; otherwise each
    // pass would list them twice.
    for (int code : {HVErrC_ExtraVariables, HVErrC_InvalidChild, HVErrC_UnfilledVariables, HVErrC_NewerAppVersion})
        remove_items(code);
    for (int i = 0; i < m_database->external_db_count(); ++i) {
        // The item is filed on the database itself, one for each copy that warns, and like other
        // items it holds the marks back.
        const HVExternalDB* copy = m_database->external_db_at(i);
        if (copy != nullptr && copy->db_warning()) add_item(m_database, HVErrC_NewerAppVersion, kCloudPaused, kCloudPaused);
    }
    SpecTags specTags;
    for (int slot = 0; slot < m_database->object_slot_count(); ++slot) {
        HVDBObject* record = m_database->object_at(slot);
        // Slots may be empty, and deleted records are passed over whatever their stamp.
        if (record == nullptr || record->state() == kDeleted || !record->updated_since(m_lastCheckCount)) continue;
        check_record(record->id(), specTags);
    }
    return HVErrC_ok;
}

// Tests one record whatever its stamp or state and leaves the marks alone. The record must not be
// null; findings are appended to those already listed.
int HVDBChecker::check_object(HVDBObject* record) {
    if (m_database == nullptr) return HVErrC_ok;
    SpecTags specTags;
    check_record(record->id(), specTags);
    return HVErrC_ok;
}

void HVDBChecker::check_record(int id, SpecTags& specTags) {
    check_extra_variables(id, specTags);
    check_child(id);
    check_unfilled_variables(id);
}

void HVDBChecker::check_extra_variables(int id, SpecTags& specTags) {
    const HVDBObject* record = m_database->find_object(id);
    if (record == nullptr) return;
    // Without a spec there is nothing to compare with, so the record gets no finding.
    const HVObjectSpec* spec = m_database->find_object_spec(record->spec_id());
    if (spec == nullptr) return;
    const std::vector<std::string> tags =
        variable_tags(*record, [&](const HVVariable& v) { return !specTags.has(*spec, v.tag()); });
    if (tags.empty()) return;
    add_item(record, HVErrC_ExtraVariables, "Extra variables",
             "This entry has the following additional variables: " + joined(tags) +
                 ".   You will need to edit the object and remove them.");
}

void HVDBChecker::check_child(int id) {
    const HVDBObject* record = m_database->find_object(id);
    if (record == nullptr) return;
    const HVDBObject* parent = m_database->find_parent(id);
    // A record directly below the database has no parent spec that could limit its member tag.
    if (parent == nullptr || parent == m_database) return;
    const HVObjectSpec* parentSpec = m_database->find_object_spec(parent->spec_id());
    if (parentSpec == nullptr || parentSpec->find_child(record->member_tag()) != nullptr) return;
    add_item(record, HVErrC_InvalidChild, "Not valid child",
             "This child entry (Name:" + record->member_tag() +
                 ") is not in the list of valid child names for the parent.   It will need to be moved or change type.");
}

void HVDBChecker::check_unfilled_variables(int id) {
    const HVDBObject* record = m_database->find_object(id);
    if (record == nullptr) return;
    // Only a variable that is prompted for, not derived and still without a value counts; one
    // failing any of the three conditions is left out.
    const std::vector<std::string> tags = variable_tags(
        *record, [](const HVVariable& v) { return !v.is_initialised() && !v.is_derived() && v.is_prompt(); });
    if (tags.empty()) return;
    if (record->is_locked()) {
        // A locked record gets no item, but the flag keeps check from moving the marks, so a later
        // pass meets the record again.
        m_deferredLocked = true;
        return;
    }
    add_item(record, HVErrC_UnfilledVariables, "Unfilled variables",
             "This entry has the following unfilled variables: " + joined(tags) +
                 ".   You will need to edit the object and supply a value.");
}

void HVDBChecker::add_item(const HVDBObject* record, int errorCode, const std::string& shortMessage,
                           const std::string& message) {
    m_items.add(new HVDBCheckItem(record, errorCode, shortMessage, message));
}

// Walks from the end because a removal shifts the later items down: going forward, removing item 1
// would put item 2 in its place and skip it. A negative code removes every item.
void HVDBChecker::remove_items(int errorCode) {
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (errorCode < 0 || m_items.at(i)->error_code() == errorCode) m_items.remove_at(i);
}

// Null outside the list. A later check may take the item off the list, so the pointer should not
// be kept across checks.
HVDBCheckItem* HVDBChecker::get_item(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void HVDBChecker::reset() {
    m_lastCheckTime = 0;
    m_lastCheckCount = kNeverChecked;
}

void HVDBChecker::clear() {
    m_database = nullptr;
    m_items.clear();
    reset();
}
