// The consistency checker: records compared with their specs, findings listed, incremental passes.
#include "LibDatabase/db/check/hvdbchecker.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDate/date/hvdateclock.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

const int kNeverChecked = -10000;
const char kDeleted = 'D';
const char* const kCloudPaused = "Cloud sync paused - Data from newer app version - Please update to latest app.";

long long clock_seconds() {
    return HVDateClock::current().ticks() / HVDateClock::kTicksPerSecond;
}

std::string joined(const std::vector<std::string>& tags) {
    std::string text;
    for (const std::string& tag : tags) {
        if (!text.empty()) text += ", ";
        text += tag;
    }
    return text;
}

}  // namespace

// The variable tags of each spec met in one pass, so that a record's
// variables are looked up by hash, not by a walk of the spec's list; a
// record's variables mostly follow its spec's order, so the tag at the same
// place is tried first. A pass changes no spec, so the tags stay right for it.
class HVDBChecker::SpecTags {
public:
    // The tags of one spec.
    class Tags {
    public:
        explicit Tags(const HVObjectSpec& spec) {
            for (int i = 0; i < spec.var_spec_count(); ++i) {
                const HVVarSpec* varSpec = spec.var_spec_at(i);
                m_ordered.push_back(varSpec != nullptr ? std::string_view(varSpec->tag()) : std::string_view());
                if (varSpec != nullptr) m_all.insert(varSpec->tag());
            }
        }
        // Whether the spec defines the tag of a record's variable at the index.
        bool has(int index, const std::string& tag) const {
            if (index < static_cast<int>(m_ordered.size()) && m_ordered[index] == tag) return true;
            return m_all.count(tag) != 0;
        }

    private:
        std::vector<std::string_view> m_ordered;
        std::unordered_set<std::string_view> m_all;
    };

    const Tags& of(const HVObjectSpec& spec) {
        auto found = m_tags.find(&spec);
        if (found == m_tags.end()) found = m_tags.emplace(&spec, Tags(spec)).first;
        return found->second;
    }

private:
    std::unordered_map<const HVObjectSpec*, Tags> m_tags;
};

HVDBChecker::HVDBChecker()
    : m_database(nullptr),
      m_lastCheckTime(0),
      m_lastCheckCount(kNeverChecked),
      m_deferredLocked(false),
      m_nextSlot(-1),
      m_passCount(kNeverChecked) {}

HVDBChecker::~HVDBChecker() = default;

std::ostream& HVDBChecker::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBChecker", &out, indent);
    for (int i = 0; i < m_items.size(); ++i) d.add("m_items", dump_of(*m_items.at(i)), i);
    d.add("m_lastCheckTime", std::to_string(m_lastCheckTime));
    d.add("m_lastCheckCount", std::to_string(m_lastCheckCount));
    return d.flush();
}

int HVDBChecker::check(int intervalSeconds, bool force) {
    if (m_database == nullptr) return HVErrC_ok;
    const long long now = clock_seconds();
    if (!force && (now < m_lastCheckTime + intervalSeconds || !m_database->changes()->has_changes_since(m_lastCheckCount, false)))
        return HVErrC_ok;
    begin_pass();
    check_slice(m_database->object_slot_count());
    return HVErrC_ok;
}

int HVDBChecker::check_all() {
    if (m_database == nullptr) return HVErrC_ok;
    begin_pass();
    check_records(m_database->object_slot_count());
    m_nextSlot = -1;
    return HVErrC_ok;
}

void HVDBChecker::begin_pass() {
    m_nextSlot = -1;
    if (m_database == nullptr) return;
    m_deferredLocked = false;
    m_passCount = HVUpdateCounter::main_counter(false);
    m_nextSlot = 0;
    for (int code : {HVErrC_ExtraVariables, HVErrC_InvalidChild, HVErrC_UnfilledVariables, HVErrC_NewerAppVersion})
        remove_items(code);
    for (int i = 0; i < m_database->linked()->copies().size(); ++i) {
        const HVExternalDB* copy = m_database->linked()->at(i);
        if (copy != nullptr && copy->db_warning()) add_item(m_database, HVErrC_NewerAppVersion, kCloudPaused, kCloudPaused);
    }
}

bool HVDBChecker::check_slice(int slotCount) {
    if (m_database == nullptr || !pass_open()) return true;
    if (!check_records(slotCount)) return false;
    m_nextSlot = -1;
    if (m_items.size() == 0 && !m_deferredLocked) {
        m_lastCheckTime = clock_seconds();
        m_lastCheckCount = m_passCount;
    }
    return true;
}

// The spec tags are gathered again for each slice: a spec may change between
// slices. True when the last slot has been looked at.
bool HVDBChecker::check_records(int slotCount) {
    SpecTags specTags;
    const int end = std::min(m_database->object_slot_count(), m_nextSlot + std::max(slotCount, 0));
    for (; m_nextSlot < end; ++m_nextSlot) {
        HVDBObject* record = m_database->object_at(m_nextSlot);
        if (record == nullptr || record->state() == kDeleted || !record->updated_since(m_lastCheckCount)) continue;
        check_record(record->id(), specTags);
    }
    return m_nextSlot >= m_database->object_slot_count();
}

int HVDBChecker::check_object(HVDBObject* record) {
    if (m_database == nullptr) return HVErrC_ok;
    SpecTags specTags;
    check_record(record->id(), specTags);
    return HVErrC_ok;
}

// One walk of the record's own variables (not its parents') finds both the
// extra and the unfilled ones; the items keep the order of the tests.
void HVDBChecker::check_record(int id, SpecTags& specTags) {
    const HVDBObject* record = m_database->find_object(id);
    if (record == nullptr) return;
    const HVObjectSpec* spec = m_database->find_object_spec(record->spec_id());
    const SpecTags::Tags* tags = spec != nullptr ? &specTags.of(*spec) : nullptr;
    std::vector<std::string> extra;
    std::vector<std::string> unfilled;
    // Only the tags and kinds are read: a record whose variables are not made
    // yet is not made to make them.
    // Kept from record to record: a pass reads thousands.
    static thread_local std::vector<HVDBObject::VariableKind> t_kinds;
    std::vector<HVDBObject::VariableKind>& kinds = t_kinds;
    record->own_variable_kinds(kinds);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const HVDBObject::VariableKind& variable = kinds[i];
        if (variable.tag == nullptr) continue;
        if (tags != nullptr && !tags->has(static_cast<int>(i), *variable.tag)) extra.push_back(*variable.tag);
        if (!variable.initialised && !variable.derived && variable.prompt) unfilled.push_back(*variable.tag);
    }
    report_extra_variables(record, extra);
    check_child(id);
    report_unfilled_variables(record, unfilled);
}

void HVDBChecker::report_extra_variables(const HVDBObject* record, const std::vector<std::string>& tags) {
    if (tags.empty()) return;
    add_item(record, HVErrC_ExtraVariables, "Extra variables",
             "This entry has the following additional variables: " + joined(tags) +
                 ".   You will need to edit the object and remove them.");
}

void HVDBChecker::check_child(int id) {
    const HVDBObject* record = m_database->find_object(id);
    if (record == nullptr) return;
    const HVDBObject* parent = m_database->tree()->find_parent(id);
    if (parent == nullptr || parent == m_database) return;
    const HVObjectSpec* parentSpec = m_database->find_object_spec(parent->spec_id());
    if (parentSpec == nullptr || parentSpec->find_child(record->member_tag()) != nullptr) return;
    add_item(record, HVErrC_InvalidChild, "Not valid child",
             "This child entry (Name:" + record->member_tag() +
                 ") is not in the list of valid child names for the parent.   It will need to be moved or change type.");
}

void HVDBChecker::report_unfilled_variables(const HVDBObject* record, const std::vector<std::string>& tags) {
    if (tags.empty()) return;
    if (record->is_locked()) {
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

void HVDBChecker::remove_items(int errorCode) {
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (errorCode < 0 || m_items.at(i)->error_code() == errorCode) m_items.remove_at(i);
}

HVDBCheckItem* HVDBChecker::get_item(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void HVDBChecker::reset() {
    m_lastCheckTime = 0;
    m_lastCheckCount = kNeverChecked;
}

void HVDBChecker::clear() {
    m_database = nullptr;
    m_nextSlot = -1;
    m_items.clear();
    reset();
}
