// The stored record: id, parent and containers, links, variables and their
// evaluation, scripts, stamps and edit lock.
#include "LibDatabase/db/hvdbobject.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/escapetext.h"
#include "LibCore/textstr/hvid.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdbcontainerbase.h"
#include "LibDatabase/db/hvdbcontainerlist.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbobjectlater.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibDatabase/db/hvdbtagtext.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/script/hvdbscriptlookup.h"
#include "LibDatabase/db/hvdbtextplan.h"
#include "LibDatabase/db/hvdbvalueexpander.h"
#include "LibDatabase/db/hvfilingtime.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrltext.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibObject/object/hvtagline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <cstring>
#include <deque>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const HVObjectRegistrar kRegistrar("HVDBObject", &HVDBObject::create);

const int kStaleLocationSeconds = 86400;

// The records of the program holding at least one event script. Most hold
// none: while none does, an event has nothing to run and is not looked up.
std::atomic<long> s_scriptHolders{0};

// Visits the record and then, with withParents, its ancestors nearest first,
// until visit answers true. Stored data can hold a parent cycle: the walk then
// ends after kMaxParentDepth records with a warning.
template <class Visit>
bool walk_up(const HVDBObject* record, bool withParents, Visit visit) {
    const HVDBObject* start = record;
    for (int depth = 0; record != nullptr; ++depth) {
        if (depth == HVDBObject::kMaxParentDepth) {
            report_warning(HVErrC_CorruptDatabase, HV_LOCATION,
                           "The parents of record %d form a cycle; the walk stops after %d records.",
                           start->id(), depth);
            return false;
        }
        if (visit(*record)) return true;
        if (!withParents) return false;
        record = record->parent();
    }
    return false;
}

// The first variable with exactly that tag (a text or a view of one) in the
// list, or null.
template <class Tag>
HVVariable* variable_in(const HVPtrArray<HVVariable>& list, const Tag& tag, int count = -1) {
    const int end = count < 0 ? list.size() : count;
    for (int i = 0; i < end; ++i) {
        HVVariable* variable = list.at(i);
        if (variable != nullptr && variable->tag() == tag) return variable;
    }
    return nullptr;
}

// Whether a tag is the first of its kind among those offered so far. Tags are
// chained by a slot made of their length and the letters at both ends, and a
// tag is compared only with the earlier ones of its slot.
class FirstTags {
public:
    explicit FirstTags(int count) {
        m_seen.reserve(static_cast<std::size_t>(count));
        m_heads.fill(kNone);
    }
    bool is_first(const std::string& tag) {
        const std::size_t slot = slot_of(tag);
        for (int at = m_heads[slot]; at != kNone; at = m_seen[static_cast<std::size_t>(at)].next)
            if (*m_seen[static_cast<std::size_t>(at)].tag == tag) return false;
        m_seen.push_back({&tag, m_heads[slot]});
        m_heads[slot] = static_cast<int>(m_seen.size()) - 1;
        return true;
    }

private:
    static std::size_t slot_of(const std::string& tag) {
        if (tag.empty()) return 0;
        const auto byte = [](char c) { return static_cast<std::size_t>(static_cast<unsigned char>(c)); };
        return (tag.size() * 131 + byte(tag.front()) * 31 + byte(tag.back())) % kSlots;
    }

    struct Seen {
        const std::string* tag;
        int next;
    };
    static constexpr std::size_t kSlots = 256;
    static constexpr int kNone = -1;
    std::array<int, kSlots> m_heads;
    std::vector<Seen> m_seen;
};

// The spec defines the tag. A list fitted to the spec holds its variables in
// the spec's order, so the definition at the variable's own place is tried
// before the search.
bool has_var_spec(const HVObjectSpec& spec, const std::string& tag, int place) {
    const HVVarSpec* definition = spec.var_spec_at(place);
    return (definition != nullptr && definition->tag() == tag) || spec.find_var_spec(tag) != nullptr;
}

// Both lists of the same length and equal element by element.
template <class T, class Equal>
bool same_lists(const HVPtrArray<T>& a, const HVPtrArray<T>& b, Equal equal) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i) {
        const T* left = a.at(i);
        const T* right = b.at(i);
        if (left == nullptr || right == nullptr) {
            if (left != right) return false;
        } else if (!equal(*left, *right)) {
            return false;
        }
    }
    return true;
}

// Any list of pointers that answers size() and at().
template <class List>
void dump_rows(HVDump& dump, const char* member, const List& list) {
    for (int i = 0; i < list.size(); ++i) {
        const auto* element = list.at(i);
        dump.add(member, element != nullptr ? dump_of(*element) : std::string("NULL"), i);
    }
}

// The first character that is not a blank or a control character; 'N' when
// there is none.
char first_letter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return c;
    return 'N';
}

// The tag's name and association; a tag without ':' is all name.
void split_tag(const std::string& tag, std::string& name, std::string& assoc) {
    name = tag;
    assoc.clear();
    split_variable_tag(tag, name, assoc);
}

// The name and association of a tag that has one, handed to the record. Out of
// line: the usual tag has none, and its path needs no room for the parts.
[[gnu::noinline]] void set_association_of(HVDBObject& record, const std::string& tag, const std::string& value) {
    std::string name, assoc;
    split_tag(tag, name, assoc);
    record.on_association_set(name, assoc, value);
}

}  // namespace

// The fields nearly every record leaves empty: a record read from a file or
// made new has no links, containers, pending children, notices or scripts, so
// they are made on their first use instead of in every record.
struct HVDBObjectSeldom {
    HVDBObjectSeldom() : m_notify(true), m_child(true), m_script(true) {}

    HVDBContainerList m_containers;
    std::vector<HVDBObjectLink> m_link;
    HVPtrArray<HVNotifyItem> m_notify;
    HVPtrArray<HVDBObject> m_child;
    HVPtrArray<HVDBScript> m_script;
};

class HVDBObjectImpl {
public:
    HVDBObjectImpl() : m_variable(true) {}
    ~HVDBObjectImpl() {
        delete m_backup;
        if (m_holdsScripts) s_scriptHolders.fetch_sub(1, std::memory_order_relaxed);
    }
    // The seldom fields as they stand: empty ones when they were never made.
    const HVDBObjectSeldom& seldom() const {
        static const HVDBObjectSeldom kNone;
        return m_seldom ? *m_seldom : kNone;
    }
    // The seldom fields, to change them.
    HVDBObjectSeldom& seldom_to_change() {
        if (!m_seldom) m_seldom = std::make_unique<HVDBObjectSeldom>();
        return *m_seldom;
    }
    bool has_seldom() const { return m_seldom != nullptr; }
    // What a read gathered takes the place of the record's list.
    void take_links(std::vector<HVDBObjectLink>&& read) {
        if (!read.empty() || m_seldom) seldom_to_change().m_link = std::move(read);
    }
    template <class T>
    void take_list(HVPtrArray<T> HVDBObjectSeldom::*list, HVPtrArray<T>& read) {
        if (read.size() == 0 && !m_seldom) return;
        HVPtrArray<T>& own = seldom_to_change().*list;
        own.clear();
        own.reserve(read.size());
        while (read.size() > 0) own.add(read.take_at(0));
    }
    // What a copy takes of the source's seldom fields: its containers stay the
    // record's own.
    void copy_seldom_from(const HVDBObjectImpl& from) {
        if (!from.m_seldom && !m_seldom) return;
        const HVDBObjectSeldom& source = from.seldom();
        HVDBObjectSeldom& own = seldom_to_change();
        own.m_link = source.m_link;
        own.m_notify = source.m_notify;
        own.m_script = source.m_script;
        scripts_changed();
        own.m_child.clear();
        for (int i = 0; i < source.m_child.size(); ++i) {
            HVObject* copy = source.m_child.at(i)->clone();
            HVDBObject* child = dynamic_cast<HVDBObject*>(copy);
            if (child != nullptr)
                own.m_child.add(child);
            else
                delete copy;
        }
    }
    // A reset empties them all but the containers, which the record made.
    void reset_seldom() {
        if (!m_seldom) return;
        if (m_seldom->m_containers.size() == 0) {
            m_seldom.reset();
        } else {
            m_seldom->m_link.clear();
            m_seldom->m_notify.clear();
            m_seldom->m_child.clear();
            m_seldom->m_script.clear();
        }
        scripts_changed();
    }
    // After every change of the script list: keeps the count of the records
    // holding scripts.
    void scripts_changed() {
        const bool holds = m_seldom && m_seldom->m_script.size() > 0;
        if (holds == m_holdsScripts) return;
        m_holdsScripts = holds;
        s_scriptHolders.fetch_add(holds ? 1 : -1, std::memory_order_relaxed);
    }
    // The variables. A new record fitted to a plain spec shares the spec's
    // settled variables until the first look at its own: an import makes
    // thousands of records that nothing reads before they are written.
    // The owner is the record this part is of.
    HVPtrArray<HVVariable>& variables(const HVDBObject& owner) {
        if (m_sharedVariables) make_own_variables();
        if (m_later) make_later_variables(owner);
        return m_variable;
    }
    // The variables as they stand, for walks that read their values only.
    const HVPtrArray<HVVariable>& current_variables(const HVDBObject& owner) {
        if (m_later) make_later_variables(owner);
        return made_variables();
    }
    // The same without making those still to be made, for a walk that reads
    // no value.
    const HVPtrArray<HVVariable>& made_variables() const {
        return m_sharedVariables ? *m_sharedVariables : m_variable;
    }
    const HVDBObjectLater* later_variables() const { return m_later.get(); }
    void make_variables_later(std::unique_ptr<HVDBObjectLater> later) {
        drop_variables();
        m_later = std::move(later);
    }
    // The members that lead to the variables, for a walk that will read them.
    void prefetch_lists() const {
        __builtin_prefetch(&m_containerTag);
        __builtin_prefetch(&m_variable);
        __builtin_prefetch(&m_sharedVariables);
    }
    void drop_waiting_variables() { m_later.reset(); }
    void prefetch_waiting_slot() const { __builtin_prefetch(&m_later); }
    void prefetch_waiting_block() const {
        if (m_later) __builtin_prefetch(m_later.get());
    }
    void share_variables(std::shared_ptr<const HVPtrArray<HVVariable>> shared) {
        drop_variables();
        m_sharedVariables = std::move(shared);
    }
    void drop_variables() {
        m_variable.clear();
        m_sharedVariables.reset();
        m_later.reset();
    }

    // One per record: a pool serves them.
    static void* operator new(std::size_t size) { return hv_pool_of<HVDBObjectImpl>().allocate(size); }
    static void operator delete(void* block, std::size_t size) { hv_pool_of<HVDBObjectImpl>().release(block, size); }

    // What the look-ups read of each record comes first, in the fewest cache
    // lines: at 100,000 records they are read from memory, not the caches.
    int m_id = -1;
    int m_parentId = -1;
    HVDBObject* m_parent = nullptr;
    HVDatabase* m_database = nullptr;
    HVDBTagText m_containerTag;

private:
    // Right after the container tag: a walk over the records of a type reads
    // the lists of those it keeps next.
    std::shared_ptr<const HVPtrArray<HVVariable>> m_sharedVariables;
    HVPtrArray<HVVariable> m_variable;
    std::unique_ptr<HVDBObjectLater> m_later;

    std::unique_ptr<HVDBObjectSeldom> m_seldom;

public:
    HVDBTagText m_memberTag;
    HVDBObject* m_backup = nullptr;
    long long m_tableOrder = -1;
    int m_createID = -1;
    int m_alertState = 0;
    bool m_objectSerialised = false;
    bool m_triggerUpdateVars = false;
    // The last evaluation looked at an ancestor's variables.
    bool m_readsAncestors = false;
    bool m_creating = false;
    // Makes the next mark_modified do nothing; never stored or copied.
    bool m_skipNextMark = false;
    // Counted among the records holding scripts.
    bool m_holdsScripts = false;
    HVDate m_createTime = HVDate::end_of_time();
    HVDate m_modifyTime = HVDate::end_of_time();
    std::string m_modifyLoc;

private:
    // What the fit would have made: each variable shares its definition and
    // holds its value and flags.
    void make_own_variables() {
        const std::shared_ptr<const HVPtrArray<HVVariable>> shared = std::move(m_sharedVariables);
        m_sharedVariables.reset();
        const int count = shared->size();
        m_variable.reserve(count);
        HVVariable::Blocks blocks(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const HVVariable& variable = *shared->at(i);
            m_variable.add(variable.value().empty()
                               ? new (blocks) HVVariable(variable, variable.is_initialised())
                               : new (blocks) HVVariable(variable, variable.value(), variable.is_initialised()));
        }
    }
    // What the fit would have left: the same variables, values and flags.
    void make_later_variables(const HVDBObject& owner) {
        const std::unique_ptr<HVDBObjectLater> later = std::move(m_later);
        const HVObjectSpec::LaterPlan& plan = later->plan();
        m_variable.reserve(static_cast<int>(plan.records.size()));
        const auto add = [this](HVVariable* variable) { m_variable.add(variable); };
        if (later->texts() != HVDBObjectLater::Texts::Records) {
            later->make_variables(add);
            return;
        }
        std::string texts;
        std::vector<std::uint32_t> ends;
        ends.reserve(plan.resolvedTexts.size());
        owner.system_keys()->append_texts(owner, plan.resolvedTexts.data(), plan.resolvedTexts.size(), texts, ends);
        later->make_variables(texts, ends, add);
    }
};

// A record's private part comes from a pool, one per record: its size is the
// records' memory.
static_assert(sizeof(void*) != 8 || sizeof(HVDBObjectImpl) <= 208, "the record's part grew");

// ---------------------------------------------------------------------------
// Construction, copying, comparison

// A new part holds what a reset leaves: a file's records are made by the thousand.
HVDBObject::HVDBObject() : impl(new HVDBObjectImpl()) {
    register_class();
}

HVDBObject::HVDBObject(const HVDBObject& source)
    : HVObject(source), HVLockable(), HVUpdateCounter(), impl(new HVDBObjectImpl()) {
    reset();
    copy_from(source);
}

HVDBObject::~HVDBObject() {
    delete impl;
}

int HVDBObject::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDBObject>(out, source, "HVDBObject");
}

void HVDBObject::register_class() {
    // Every record made registers: the class id is looked up once.
    static std::atomic<int> classId{-1};
    HVObject::register_class(classId, "HVDBObject", &HVDBObject::create);
}

void HVDBObject::reset() {
    impl->m_id = -1;
    delete impl->m_backup;
    impl->m_backup = nullptr;
    m_state = 'N';
    impl->m_parentId = -1;
    impl->m_parent = nullptr;
    impl->m_containerTag.clear();
    impl->m_memberTag.clear();
    impl->m_database = nullptr;
    m_specId = -1;
    impl->drop_variables();
    impl->m_objectSerialised = false;
    impl->m_triggerUpdateVars = false;
    impl->m_createTime.set_end_of_time();
    impl->m_createID = -1;
    impl->m_modifyTime.set_end_of_time();
    impl->m_alertState = 0;
    impl->reset_seldom();
    register_class();
}

HVDBObject& HVDBObject::copy_from(const HVDBObject& source) {
    if (&source != this) {
        const HVDBObjectImpl& from = *source.impl;
        impl->m_id = from.m_id;
        m_state = source.m_state;
        impl->m_parentId = from.m_parentId;
        impl->m_parent = from.m_parent;
        impl->m_database = from.m_database;
        impl->m_containerTag = from.m_containerTag;
        impl->m_memberTag = from.m_memberTag;
        m_specId = source.m_specId;
        impl->variables(*this) = source.impl->variables(source);
        impl->m_objectSerialised = from.m_objectSerialised;
        impl->m_createTime = from.m_createTime;
        impl->m_modifyTime = from.m_modifyTime;
        impl->m_createID = from.m_createID;
        impl->m_alertState = from.m_alertState;
        impl->copy_seldom_from(from);
    }
    bump();
    request_variable_update();
    return *this;
}

bool HVDBObject::same_content(const HVDBObject& other) const {
    const HVDBObjectSeldom& a = impl->seldom();
    const HVDBObjectSeldom& b = other.impl->seldom();
    return m_state == other.m_state && impl->m_containerTag == other.impl->m_containerTag &&
           impl->m_memberTag == other.impl->m_memberTag && a.m_link == b.m_link &&
           same_lists(impl->variables(*this), other.impl->variables(other),
                      [](const HVVariable& x, const HVVariable& y) { return x == y; }) &&
           same_lists(a.m_child, b.m_child,
                      [](const HVDBObject& x, const HVDBObject& y) { return x.same_content(y); }) &&
           same_lists(a.m_script, b.m_script,
                      [](const HVDBScript& x, const HVDBScript& y) { return x == y; });
}

// ---------------------------------------------------------------------------
// Read access

int HVDBObject::id() const {
    return impl->m_id;
}

int HVDBObject::parent_id() const {
    return impl->m_parentId;
}

HVDBObject* HVDBObject::parent() const {
    return impl->m_parent;
}

HVDatabase* HVDBObject::database() const {
    return impl->m_database;
}

long long HVDBObject::table_order() const {
    return impl->m_tableOrder;
}

void HVDBObject::set_table_order(long long order) {
    impl->m_tableOrder = order;
}

void HVDBObject::note_change(bool variables) const {
    if (impl->m_database != nullptr) impl->m_database->changes()->note_record_changed(this, variables);
}

const std::string& HVDBObject::member_tag() const {
    return impl->m_memberTag.text();
}

int HVDBObject::spec_id() const {
    return m_specId;
}

HVDate& HVDBObject::create_time() const {
    return impl->m_createTime;
}

HVDate& HVDBObject::modify_time() const {
    return impl->m_modifyTime;
}

std::string& HVDBObject::modify_location() const {
    return impl->m_modifyLoc;
}

int HVDBObject::create_id() const {
    return impl->m_createID != -1 ? impl->m_createID : impl->m_id;
}

bool HVDBObject::is_creating() const {
    return impl->m_creating;
}

bool HVDBObject::is_locked() const {
    return HVLockable::is_locked();
}

char HVDBObject::state() const {
    const char letter = m_state;
    return letter == 'D' || letter == 'E' || letter == 'L' ? letter : 'N';
}

namespace {
const std::uintptr_t kWalkLine = 64;  // the size of a cache line
}  // namespace

void HVDBObject::prefetch_placement(int stage) const {
    if (stage == 0) {
        __builtin_prefetch(&m_state);
        return;
    }
    // The tags' texts are shared by the records of a kind and stay in the
    // caches: the part's slots for them are what a walk waits on.
    __builtin_prefetch(&impl->m_id);
    __builtin_prefetch(&impl->m_memberTag);
}

void HVDBObject::prefetch_variables(int stage, int position) const {
    if (stage == 0) {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_state);
        return;
    }
    if (stage == 1) {
        impl->prefetch_lists();
        return;
    }
    const HVPtrArray<HVVariable>& list = impl->made_variables();
    if (position < 0 || position >= list.size()) return;
    const HVVariable* const* items = list.data();
    if (stage == 2) {
        __builtin_prefetch(items);
        __builtin_prefetch(items + position);
    } else if (stage == 3) {
        // A fit makes a record's variables side by side: their lines in a row.
        const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(items[0]) & ~(kWalkLine - 1);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(items[position]) + sizeof(HVVariable);
        const bool together = end > first && end - first <= kWalkLine * 64;
        for (std::uintptr_t line = first; together && line < end; line += kWalkLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line));
        for (int i = 0; !together && i <= position; ++i) __builtin_prefetch(items[i]);
    } else if (stage == 4) {
        // The tags compared on the way, and the part holding the value.
        for (int i = 0; i <= position; ++i)
            if (items[i] != nullptr) items[i]->prefetch_definition();
        if (items[position] != nullptr) items[position]->prefetch_held();
    } else if (const HVVariable* variable = items[position]) {
        __builtin_prefetch(variable->value().data());
    }
}

HVId HVDBObject::make_id(int seq) const {
    return HVId(impl->m_id, seq, impl->m_database != nullptr ? impl->m_database->load_id() : -1);
}

const std::vector<HVDBObjectLink>& HVDBObject::links() const {
    return impl->seldom().m_link;
}

// ---------------------------------------------------------------------------
// Virtual operations with a plain base behaviour

const std::string& HVDBObject::container_tag() const {
    return impl->m_containerTag.text();
}

bool HVDBObject::applies_child_specs() const {
    return false;
}

int HVDBObject::before_delete() {
    return HVErrC_ok;
}

int HVDBObject::after_add() {
    return HVErrC_ok;
}

const std::string& HVDBObject::display_name() const {
    return HVDBText_Empty;
}

bool HVDBObject::uses_specs() const {
    return true;
}

bool HVDBObject::is_object_spec() const { return false; }

namespace {

std::string unchanged_reference(const std::string& name) { return HVDBRef_Open + name + HVDBRef_Close; }

// The answer for the tag's name and association.
template <class Answer>
std::string answer_by_name(const std::string& tag, Answer answer) {
    // The usual tag has no association: it is the name as it stands, asked
    // for without copying it.
    static const std::string noAssociation;
    if (tag.find(':') == std::string::npos) return answer(tag, noAssociation);
    std::string name, assoc;
    split_tag(tag, name, assoc);
    return answer(name, assoc);
}

}  // namespace

std::string HVDBObject::system_value(const std::string& name, const std::string&) const {
    return unchanged_reference(name);
}

std::string HVDBObject::system_value_of(const std::string& tag) const {
    return answer_by_name(tag, [this](const std::string& name, const std::string& assoc) {
        return system_value(name, assoc);
    });
}

std::string HVDBObject::base_system_value_of(const std::string& tag) {
    return answer_by_name(tag, [](const std::string& name, const std::string&) { return unchanged_reference(name); });
}

const HVSystemKeys* HVDBObject::system_keys() const { return nullptr; }

std::string HVDBObject::system_value_at(int, const std::string& name, const std::string& assoc) const {
    return system_value(name, assoc);
}

void HVDBObject::append_system_value_at(int key, const std::string& name, const std::string& assoc,
                                        std::string& out) const {
    out += system_value_at(key, name, assoc);
}

void HVDBObject::on_association_set(const std::string&, const std::string&, const std::string&) {}

void HVDBObject::on_variable_set(const std::string& tag, const std::string& value) {
    // A tag without an association is its own name: nothing to copy.
    if (std::memchr(tag.data(), ':', tag.size()) == nullptr)
        on_association_set(tag, HVDBText_Empty, value);
    else
        set_association_of(*this, tag, value);
}

bool HVDBObject::provides_variable(const std::string&) const {
    return false;
}

bool HVDBObject::validate_value(const std::string&, const std::string&, const std::string&,
                                std::string&) const {
    return true;
}

void HVDBObject::request_variable_update() {
    impl->m_triggerUpdateVars = true;
    note_change(true);
}

bool HVDBObject::matches_note(HVDBNote*) {
    return false;
}

bool HVDBObject::accepts_script_events() const {
    return true;
}

// ---------------------------------------------------------------------------
// Text form

int HVDBObject::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                          int version) {
    if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
    tidy_stamps();
    return HVErrC_ok;
}

int HVDBObject::read_again_from_text(const std::string& text, int version) {
    // A read keeps the variables it does not name, as a step's text read
    // over the record it changes needs.
    impl->drop_variables();
    request_variable_update();
    if (is_error(read_from_text(text, version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBObject::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                                 int version) {
    if (in != nullptr) return read_fields(*in, prefix, version);
    return out == nullptr ? HVErrC_ok : write_fields(*out, prefix, version);
}

namespace {

bool failed(int status) { return status != HVErrC_ok && is_error(status); }

// A typed value stands escaped once more than its line, and a stored variable's
// value in its entry: that layer comes off here, where the text has a backslash.
std::string_view typed_text(std::string_view text, std::string& room) {
    if (text.find('\\') == std::string_view::npos) return text;
    room.clear();
    append_unescaped(room, text.data(), text.data() + text.size());
    return room;
}

// The same for a stamp, whose default is the end of time.
void read_date(std::string_view text, HVDate& date) { HVDate::read_value_text(text, date); }

using Take = HVObject::FieldTake;

// The fields read before the children, in one walk over the entries: none of
// their reads fails, and none depends on another's value.
enum Field {
    kId, kState, kOldFlag, kParent, kContainer, kMember, kLink, kSpec, kVariable, kCreateTime, kCreateId, kModifyTime
};
const HVFieldTexts kFields{
    {Take::ValueAnyPrefix, "I"}, {Take::Value, "S"},  {Take::Value, "E"},  {Take::Value, "P"},
    {Take::Value, "C"},          {Take::Value, "M"},  {Take::TypedList, "L"}, {Take::Value, "O"},
    {Take::List, "V"},           {Take::Value, "CT"}, {Take::Value, "CI"}, {Take::Value, "MT"},
};

// The stored variables' entries, kept in one text while the record's other
// fields are read: they are set once those are in. The record's children are
// read in between, each with entries of its own, so every level of nesting has
// its own text, whose room is kept from record to record on the thread (a very
// large one is let go).
class VariableEntries {
public:
    VariableEntries() : m_level(level(t_depth++)) {
        m_level.text.clear();
        m_level.ends.clear();
    }
    ~VariableEntries() {
        --t_depth;
        if (m_level.text.capacity() > kKeptRoom) m_level = Level();
    }
    VariableEntries(const VariableEntries&) = delete;
    VariableEntries& operator=(const VariableEntries&) = delete;

    void add(std::string_view entry) {
        m_level.text.append(entry);
        m_level.ends.push_back(m_level.text.size());
    }
    std::size_t count() const { return m_level.ends.size(); }
    std::string_view at(std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : m_level.ends[index - 1];
        return std::string_view(m_level.text).substr(begin, m_level.ends[index] - begin);
    }

private:
    struct Level {
        std::string text;
        std::vector<std::size_t> ends;
    };
    static const std::size_t kKeptRoom = 65536;
    [[gnu::tls_model("initial-exec")]] static thread_local int t_depth;

    static Level& level(int depth) {
        // A deque: the levels stay where they are as deeper ones are added.
        // Reached for every record read: the thread's own block holds it, without a
        // look-up call (the library is loaded with the program, never opened later).
        [[gnu::tls_model("initial-exec")]] static thread_local std::deque<Level> levels;
        while (static_cast<int>(levels.size()) <= depth) levels.emplace_back();
        return levels[static_cast<std::size_t>(depth)];
    }

    Level& m_level;
};

[[gnu::tls_model("initial-exec")]] thread_local int VariableEntries::t_depth = 0;

// A record's usual number of variables with its spec's: the room its list is
// given when it is read with stored values.
const int kVariableRoom = 8;

// A list of nested records (children, scripts) as serialise_objects reads it
// into the record's list. Most records hold none and have no seldom part,
// whose list would be emptied: then no reading is set up for it.
template <class T>
int read_record_list(HVDBObject& record, HVDBObjectImpl& d, std::istream& in, const std::string& prefix,
                     std::string_view tag, int version, HVPtrArray<T> HVDBObjectSeldom::*list) {
    const bool holds = record.holds_nested_entry(prefix, tag);
    if (!holds && !d.has_seldom()) return HVErrC_ok;
    HVPtrArray<T> read;
    int status = HVErrC_ok;
    if (holds) {
        HVSrlObjectArray<T> adapter(&read, version);
        status = record.serialise_objects(&in, nullptr, prefix, tag, adapter);
    }
    d.take_list(list, read);
    return status;
}

}  // namespace

// The fields as the keyed operations with their typed values read them (same
// defaults, same entries taken, same errors), without an adapter or a list of
// entry texts between.
int HVDBObject::read_fields(std::istream& in, const std::string& prefix, int version) {
    HVDBObjectImpl& d = *impl;
    d.m_id = -1;
    d.m_parentId = -1;
    d.m_containerTag.clear();
    d.m_memberTag.clear();
    m_specId = -1;
    d.m_createID = -1;
    d.m_createTime = HVDate::end_of_time();
    d.m_modifyTime = HVDate::end_of_time();
    // The state is its first non-blank character.
    char state = 'N';
    std::vector<HVDBObjectLink> readLinks;
    HVSrlValueVector<HVDBObjectLink> links(&readLinks);
    // Most records store no variable: their entries' level is held only by
    // those that do, from the first one to the end of the read.
    std::optional<VariableEntries> variables;
    const int fieldsRead = take_fields_texts(prefix, kFields,
                                             [&](int field, std::string_view text) {
                                                 switch (field) {
                                                 case kId: read_typed_text(text, d.m_id); break;
                                                 case kState: state = first_letter(text); break;
                                                 case kParent: read_typed_text(text, d.m_parentId); break;
                                                 case kContainer: d.m_containerTag = text; break;
                                                 case kMember: d.m_memberTag = text; break;
                                                 case kLink: return read_typed_text(links, text);
                                                 case kSpec: read_typed_text(text, m_specId); break;
                                                 case kVariable:
                                                     if (!variables) variables.emplace();
                                                     variables->add(text);
                                                     break;
                                                 case kCreateTime: read_date(text, d.m_createTime); break;
                                                 case kCreateId: read_typed_text(text, d.m_createID); break;
                                                 case kModifyTime: read_date(text, d.m_modifyTime); break;
                                                 default: break;  // an old flag, taken and dropped
                                                 }
                                                 return HVErrC_ok;
                                             });
    d.take_links(std::move(readLinks));
    if (failed(fieldsRead)) return trace_error(HV_LOCATION);
    m_state = state;

    if (failed(read_record_list(*this, d, in, prefix, "MC", version, &HVDBObjectSeldom::m_child)))
        return trace_error(HV_LOCATION);
    const int scriptsRead = read_record_list(*this, d, in, prefix, "SC", version, &HVDBObjectSeldom::m_script);
    d.scripts_changed();
    if (failed(scriptsRead)) return trace_error(HV_LOCATION);

    if (d.m_parentId == d.m_id) d.m_parentId = -1;
    mark_prompts_answered();
    // Room for the variables a spec adds when the record is fitted too: one
    // block for the list instead of a second one at the fit.
    if (variables) {
        HVPtrArray<HVVariable>& list = d.variables(*this);
        list.reserve(std::max(list.size() + static_cast<int>(variables->count()), kVariableRoom));
        for (std::size_t i = 0; i < variables->count(); ++i)
            if (failed(read_variable_entry(variables->at(i)))) return trace_error(HV_LOCATION);
    }
    d.m_objectSerialised = true;
    request_variable_update();
    return HVErrC_ok;
}

namespace {

// The line of an id field (-1 its default) as its typed value writes it.
void write_id_field(HVBlockOutput& out, const std::string& prefix, std::string_view tag, int value,
                    bool anyPrefix = false) {
    if (value == -1) {
        HVObject::note_default_value(out, prefix, tag, anyPrefix);
        return;
    }
    char text[kSrlPlainRoom];
    const char* const end = hv_srl_print_value(text, value, 0);  // an int always fits
    HVTagLine(HVTagLine::Tagged, prefix, tag).write_plain(out, text, static_cast<std::size_t>(end - text));
}

// The same for a stamp, whose default is the end of time.
void write_date_field(HVBlockOutput& out, const std::string& prefix, std::string_view tag, const HVDate& date) {
    if (date == HVDate::s_endOfTime) {
        HVObject::note_default_value(out, prefix, tag, false);
        return;
    }
    char text[HVDate::kCompactRoom];
    const char* const end = HVDate::put_compact(text, date);
    HVTagLine(HVTagLine::Tagged, prefix, tag).write_plain(out, text, static_cast<std::size_t>(end - text));
}

}  // namespace

// The fields' lines as the keyed operations write them (same bytes, same
// notes), with no adapter or list of entries between; one block output for
// them all when the stream is of another kind.
int HVDBObject::write_fields(std::ostream& out, const std::string& prefix, int version) {
    return HVBlockOutput::write_through(out, HVBlockOutput::kBufferSize, false, [&](HVBlockOutput& block) {
        if (failed(write_field_lines(block, prefix, version))) return trace_error(HV_LOCATION);
        return block.check_written(__FILE__, __LINE__);
    });
}

int HVDBObject::write_field_lines(HVBlockOutput& out, const std::string& prefix, int version) {
    HVDBObjectImpl& d = *impl;
    write_id_field(out, prefix, "I", d.m_id, true);
    const std::string state = m_state == 'N' ? std::string() : std::string(1, m_state);
    write_string_field(out, prefix, "S", state, true);
    note_default_value(out, prefix, "E", false);  // an old flag, never written
    write_id_field(out, prefix, "P", d.m_parentId);
    write_string_field(out, prefix, "C", d.m_containerTag.text(), true);
    // The writers change nothing: a record that never made its seldom fields
    // writes empty ones of its own.
    HVDBObjectSeldom none;
    HVDBObjectSeldom& seldom = d.has_seldom() ? d.seldom_to_change() : none;
    write_string_field(out, prefix, "M", d.m_memberTag.text(), true);
    HVSrlValueVector<HVDBObjectLink> links(&seldom.m_link);
    if (failed(serialise_value(nullptr, &out, prefix, "L", links))) return trace_error(HV_LOCATION);
    write_id_field(out, prefix, "O", m_specId);
    write_variable_lines(out, prefix);
    write_date_field(out, prefix, "CT", d.m_createTime);
    write_id_field(out, prefix, "CI", d.m_createID);
    // A modify time equal to the create time goes unwritten, as a default would.
    const bool writeModify = d.m_modifyTime != d.m_createTime && !d.m_modifyTime.is_end_of_time();
    write_date_field(out, prefix, "MT", writeModify ? d.m_modifyTime : HVDate::s_endOfTime);
    HVSrlObjectArray<HVDBObject> children(&seldom.m_child, version);
    if (failed(serialise_objects(nullptr, &out, prefix, "MC", children))) return trace_error(HV_LOCATION);
    HVSrlObjectArray<HVDBScript> scripts(&seldom.m_script, version);
    if (failed(serialise_objects(nullptr, &out, prefix, "SC", scripts))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// An entry is the tag, '#', the initialised digit, a blank and the value,
// which stands escaped in it.
void HVDBObject::write_variable_lines(HVBlockOutput& out, const std::string& prefix) const {
    note_list_field(out, prefix, "V");
    // Variables still to be made would all be settled, empty but for the
    // system values: none is one worth writing.
    if (impl->later_variables() != nullptr) return;
    const HVTagLine line(HVTagLine::Tagged, prefix, "V");
    std::string head;
    const HVPtrArray<HVVariable>& variables = impl->current_variables(*this);
    for (int i = 0; i < variables.size(); ++i) {
        const HVVariable* variable = variables.at(i);
        if (variable == nullptr || !is_stored(*variable)) continue;
        head.assign(variable->tag()).append(variable->is_initialised() ? "#1 " : "#0 ");
        line.write_parts(out, head, variable->value());
    }
}

// Derived values, values the record provides or has settled, and settled empty
// values are not written: they come back from the spec and the record.
bool HVDBObject::is_stored(const HVVariable& variable) const {
    if (variable.is_derived()) return false;
    if (variable.is_sys_value())
        return !provides_variable(variable.tag()) && !variable.is_initialised();
    return !(variable.value().empty() && variable.is_initialised());
}

// An entry is the tag, '#' (or a blank), the initialised digit, a blank and the
// escaped value.
int HVDBObject::read_variable_entry(std::string_view entry) {
    std::size_t separator = entry.find('#');
    if (separator == std::string_view::npos) separator = entry.find(' ');
    if (separator == std::string_view::npos || separator + 2 >= entry.size() ||
        !std::isdigit(static_cast<unsigned char>(entry[separator + 1])) ||
        entry[separator + 2] != ' ')
        return report_error(HVErrC_FileLineInvalid, HV_LOCATION, "Invalid embedded variable %s",
                            std::string(entry).c_str());
    const std::string_view tag = entry.substr(0, separator);
    const bool initialised = entry[separator + 1] == '1';
    std::string room;
    std::string value(typed_text(entry.substr(separator + 3), room));
    HVVariable* variable = variable_in(impl->variables(*this), tag);
    if (variable != nullptr)
        variable->set_value(value, initialised);
    else
        add_variable(new HVVariable(tag, std::move(value), initialised));
    request_variable_update();
    return HVErrC_ok;
}

// After every read and write: an old code location is dropped, and a record
// without a modify time takes its create time.
void HVDBObject::tidy_stamps() {
    HVDBObjectImpl& d = *impl;
    if (!d.m_modifyLoc.empty() &&
        HVDate::now().duration_since(d.m_modifyTime).greater_than_seconds(kStaleLocationSeconds))
        d.m_modifyLoc.clear();
    if (!d.m_modifyTime.is_valid()) d.m_modifyTime = d.m_createTime;
}

void HVDBObject::mark_prompts_answered() {
    bool answered = false;
    for (int i = 0; i < impl->variables(*this).size(); ++i) {
        HVVariable* variable = impl->variables(*this).at(i);
        if (variable == nullptr || variable->is_initialised()) continue;
        answered = variable->mark_answered() || answered;
    }
    if (answered) note_change(true);
}

std::ostream& HVDBObject::dump(std::ostream& out, int indent) const {
    const HVDBObjectImpl& d = *impl;
    const HVDBObjectSeldom& seldom = d.seldom();
    {
        HVDump dump("HVDBObject", &out, indent);
        dump.add("impl->m_id", dump_text(d.m_id));
        if (d.m_backup != nullptr) {
            dump.write_line("impl->m_backup");
            d.m_backup->dump(out, indent + 1);
        } else {
            dump.add("impl->m_backup", "NULL");
        }
        dump.add("m_state", std::string(1, m_state));
        dump_rows(dump, "impl->m_containers", seldom.m_containers);
        dump.add("impl->m_parentId", dump_text(d.m_parentId));
        dump.add("impl->m_containerTag", d.m_containerTag.text());
        dump.add("impl->m_memberTag", d.m_memberTag.text());
        for (std::size_t i = 0; i < seldom.m_link.size(); ++i)
            dump.add("impl->m_link", dump_text(seldom.m_link[i]), static_cast<int>(i));
        dump.add("m_specId", dump_text(m_specId));
        dump_rows(dump, "impl->m_variable", impl->current_variables(*this));
        dump.add("impl->m_objectSerialised", dump_text(d.m_objectSerialised));
        dump.add("impl->m_triggerUpdateVars", dump_text(d.m_triggerUpdateVars));
        dump.add("impl->m_createID", dump_text(d.m_createID));
        dump.add("impl->m_modifyLoc", d.m_modifyLoc);
        dump_rows(dump, "impl->m_notify", seldom.m_notify);
        dump.add("impl->m_alertState", dump_text(d.m_alertState));
        for (int i = 0; i < seldom.m_child.size(); ++i) dump.add("impl->m_child", "", i);
        dump_rows(dump, "impl->m_script", seldom.m_script);
        dump.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

// ---------------------------------------------------------------------------
// Edit cycle

int HVDBObject::begin_edit(int lockOwner, bool creating) {
    impl->m_creating = creating;
    if (is_error(lock(lockOwner))) return trace_error(HV_LOCATION);
    delete impl->m_backup;
    impl->m_backup = nullptr;
    HVObject* copy = nullptr;
    try {
        copy = clone();
    } catch (...) {
        unlock();
        throw;
    }
    HVDBObject* backup = dynamic_cast<HVDBObject*>(copy);
    if (backup == nullptr) {
        delete copy;
        unlock();
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not duplicate this object.");
    }
    impl->m_backup = backup;
    return HVErrC_ok;
}

int HVDBObject::check_edit_open() const {
    if (!HVLockable::is_locked())
        return report_error(HVErrC_ObjectNotLocked, HV_LOCATION, "The object %d was not locked.",
                            impl->m_id);
    if (impl->m_backup == nullptr)
        return report_error(HVErrC_NullPointer, HV_LOCATION, "The object %d was not backed up.",
                            impl->m_id);
    return HVErrC_ok;
}

int HVDBObject::end_edit() {
    if (is_error(check_edit_open())) return trace_error(HV_LOCATION);
    delete impl->m_backup;
    impl->m_backup = nullptr;
    mark_prompts_answered();
    if (is_error(unlock())) return trace_error(HV_LOCATION);
    stamp(HV_LOCATION);
    impl->m_creating = false;
    return HVErrC_ok;
}

int HVDBObject::cancel_edit() {
    if (is_error(check_edit_open())) return trace_error(HV_LOCATION);
    const int id = impl->m_id;
    // The backup is an object in memory, not a stored block: the current form
    // carries every field, whatever version the file was read in (a new
    // database has read none).
    const int version = impl->m_database != nullptr ? impl->m_database->file_version() : 0;
    if (is_error(HVObject::copy_from(*impl->m_backup, version))) return trace_error(HV_LOCATION);
    restore_variables_from(*impl->m_backup);
    impl->m_id = id;
    delete impl->m_backup;
    impl->m_backup = nullptr;
    if (is_error(unlock())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The text form holds only the variables worth writing, so a value typed into a
// settled empty variable, or a variable added during the edit, would survive a
// cancel: the backup's own list replaces the record's. Each variable takes the
// definition the record's variable of its tag shares (its spec's), if any.
void HVDBObject::restore_variables_from(const HVDBObject& backup) {
    HVPtrArray<HVVariable> restored(false);
    const HVPtrArray<HVVariable>& saved = backup.impl->variables(backup);
    for (int i = 0; i < saved.size(); ++i) {
        const HVVariable* variable = saved.at(i);
        if (variable == nullptr) continue;
        auto* copy = new HVVariable(*variable);
        copy->set_value(variable->value(), variable->is_initialised());
        const HVVariable* current = variable_in(impl->variables(*this), variable->tag());
        if (current != nullptr) copy->share_definition(*current);
        restored.add(copy);
    }
    HVPtrArray<HVVariable>& own = impl->variables(*this);
    own.clear();
    for (int i = 0; i < restored.size(); ++i) own.add(restored.at(i));
    request_variable_update();
}

// ---------------------------------------------------------------------------
// Stamps and identity

void HVDBObject::mark_modified(const std::string& location, bool stampNow) {
    if (impl->m_skipNextMark) {
        impl->m_skipNextMark = false;
        return;
    }
    if (stampNow)
        stamp_time();
    else
        impl->m_modifyTime += HVDuration::from_parts(0, 0, 1);
    impl->m_modifyLoc = location;
    if (impl->m_id >= 0) bump();
    note_change(false);
}

// A filing under way holds the time its stamps take.
void HVDBObject::stamp_time() {
    const HVDate* held = HVFilingTime::held();
    if (held != nullptr)
        impl->m_modifyTime = *held;
    else
        impl->m_modifyTime = HVDate::now();
}

void HVDBObject::set_skip_next_mark(bool skip) {
    impl->m_skipNextMark = skip;
}

bool HVDBObject::skips_next_mark() const {
    return impl->m_skipNextMark;
}

void HVDBObject::stamp(const std::string& location) {
    mark_modified(location, true);
}

void HVDBObject::set_state(char state) {
    if (m_state == state) return;
    m_state = state;
    stamp(HV_LOCATION);
}

void HVDBObject::set_id(int id, const HVDate& createTime, bool fresh) {
    if (fresh) impl->m_createID = -1;
    if (id == impl->m_id) return;
    if (!fresh && impl->m_createID == -1 && impl->m_id >= 0) impl->m_createID = impl->m_id;
    impl->m_id = id;
    impl->m_createTime = createTime;
    stamp(HV_LOCATION);
}

int HVDBObject::replace_id(int oldId, int newId) {
    bool changed = false;
    if (impl->m_parentId == oldId) {
        impl->m_parentId = newId;
        changed = true;
    }
    if (m_specId == oldId) {
        m_specId = newId;
        changed = true;
    }
    if (impl->has_seldom())
        for (HVDBObjectLink& link : impl->seldom_to_change().m_link) {
            if (link.m_id.m_id != oldId) continue;
            link.m_id = HVId(newId, -1, -1);
            changed = true;
        }
    if (changed) stamp(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Parent and database

void HVDBObject::attach_to_parent(HVDBObject* parent, const std::string& containerTag,
                                  const std::string& memberTag, HVDatabase* database) {
    HVDBObjectImpl& d = *impl;
    // A top-level record's tags are empty; referred to, not copied.
    static const std::string kNoTag;
    const int parentId = parent != nullptr ? parent->id() : -1;
    const std::string& container = parent != nullptr ? containerTag : kNoTag;
    const std::string& member = parent != nullptr ? memberTag : kNoTag;
    const bool changed =
        parentId != d.m_parentId || container != d.m_containerTag.text() || member != d.m_memberTag.text();
    const bool moved = parentId != d.m_parentId;
    d.m_parentId = parentId;
    d.m_parent = parent;
    if (changed) {
        d.m_containerTag = container;
        d.m_memberTag = member;
    }
    d.m_database = database;
    if (!changed) return;
    notify_database();
    stamp(HV_LOCATION);
    // The records below read other ancestors now.
    if (moved) note_change(true);
}

void HVDBObject::notify_database() {
    if (impl->m_database != nullptr) impl->m_database->tree()->set_last_structure_change(last_update());
}

void HVDBObject::set_parent(HVDBObject* parent, HVDatabase* database) {
    if (parent != nullptr) {
        impl->m_parent = impl->m_parentId >= 0 ? parent : nullptr;
    } else {
        impl->m_parentId = -1;
        impl->m_parent = nullptr;
    }
    impl->m_database = database;
}

int HVDBObject::rename_container_tag(const std::string& oldTag, const std::string& newTag) {
    if (impl->m_containerTag.text() == oldTag) impl->m_containerTag = newTag;
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Container index and children

void HVDBObject::add_container(HVDBContainerBase* container) {
    impl->seldom_to_change().m_containers.add(container);
}

void HVDBObject::add_container_list(std::initializer_list<HVDBContainerBase*> containers) {
    impl->seldom_to_change().m_containers.make_room(static_cast<int>(containers.size()));
    for (HVDBContainerBase* container : containers) add_container(container);
}

HVDBContainerBase* HVDBObject::find_container(const std::string& tag) const {
    return impl->seldom().m_containers.find(tag);
}

HVDBContainerBase* HVDBObject::container_to_file_in(const std::string& tag) {
    return find_container(tag);
}

int HVDBObject::clear_containers() {
    const HVDBContainerList& list = impl->seldom().m_containers;
    for (int i = 0; i < list.size(); ++i)
        if (is_error(list.at(i)->clear())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVDBObject* HVDBObject::find_child_by_member_tag(const std::string& tag) const {
    const HVDBContainerList& list = impl->seldom().m_containers;
    for (int i = 0; i < list.size(); ++i) {
        HVDBObject* child = list.at(i)->find_by_member_tag(tag);
        if (child != nullptr) return child;
    }
    return nullptr;
}

int HVDBObject::count_children_by_member_tag(const std::string& tag) const {
    const HVDBContainerList& list = impl->seldom().m_containers;
    int count = 0;
    for (int i = 0; i < list.size(); ++i) count += list.at(i)->count_by_member_tag(tag);
    return count;
}

void HVDBObject::collect_children_by_member_tag(const std::string& tag,
                                                HVPtrArray<HVDBObject>& out) const {
    out.set_manage_deletion(false);
    const HVDBContainerList& list = impl->seldom().m_containers;
    std::vector<HVDBObject*> children;
    for (int i = 0; i < list.size(); ++i) list.at(i)->collect_by_member_tag(tag, children);
    for (HVDBObject* child : children) out.add(child);
}

void HVDBObject::collect_children_by_member_tags(const std::vector<const std::string*>& tags,
                                                 std::vector<std::vector<HVDBObject*>>& out) const {
    out.assign(tags.size(), std::vector<HVDBObject*>());
    const HVDBContainerList& list = impl->seldom().m_containers;
    for (int i = 0; i < list.size(); ++i) list.at(i)->collect_by_member_tags(tags, out);
}

bool HVDBObject::has_children() const {
    const HVDBContainerList& list = impl->seldom().m_containers;
    for (int i = 0; i < list.size(); ++i)
        if (!list.at(i)->empty()) return true;
    return false;
}

unsigned long long HVDBObject::children_filings() const {
    const HVDBContainerList& list = impl->seldom().m_containers;
    unsigned long long filings = static_cast<unsigned long long>(list.size());
    for (int i = 0; i < list.size(); ++i) filings += list.at(i)->member_changes();
    return filings;
}

int HVDBObject::add_pending_child(HVDBObject* child) {
    return impl->seldom_to_change().m_child.insert_at(0, child);
}

HVDBObject* HVDBObject::take_pending_child() {
    return impl->seldom().m_child.size() == 0 ? nullptr : impl->seldom_to_change().m_child.take_at(0);
}

// ---------------------------------------------------------------------------
// Variables

HVVariable* HVDBObject::add_variable(HVVariable* variable) {
    impl->variables(*this).add(variable);
    request_variable_update();
    return variable;
}

HVVariable* HVDBObject::find_variable(const std::string& tag, bool searchParents) const {
    HVVariable* found = nullptr;
    walk_up(this, searchParents, [&](const HVDBObject& record) {
        found = variable_in(record.impl->variables(record), tag);
        return found != nullptr;
    });
    return found;
}

void HVDBObject::own_variable_kinds(std::vector<VariableKind>& kinds) const {
    kinds.clear();
    const HVDBObjectLater* later = impl->later_variables();
    if (later == nullptr) {
        const HVPtrArray<HVVariable>& list = impl->made_variables();
        kinds.reserve(static_cast<std::size_t>(list.size()));
        for (int i = 0; i < list.size(); ++i) {
            const HVVariable* variable = list.at(i);
            if (variable == nullptr)
                kinds.push_back({nullptr, false, false, false});
            else
                kinds.push_back({&variable->tag(), variable->is_initialised(), variable->is_derived(), variable->is_prompt()});
        }
        return;
    }
    // The definitions' records as they stand now, as the variables sharing
    // them would read them.
    const HVVarSpec::Records& records = later->plan().records;
    kinds.reserve(records.size());
    std::size_t derived = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records.is_none(i)) {
            const HVVariable& variable = *later->derived(derived++);
            kinds.push_back({&variable.tag(), variable.is_initialised(), variable.is_derived(), variable.is_prompt()});
        } else {
            const HVVarSpecImpl& record = records.record(i);
            kinds.push_back({&record.m_tag, true, record.m_isDerived, record.m_isPrompt});
        }
    }
}

const HVVariable* HVDBObject::find_own_variable(const std::string& tag) const {
    return variable_in(impl->current_variables(*this), tag);
}

int HVDBObject::variable_count(bool includeParents) const {
    int count = 0;
    walk_up(this, includeParents, [&](const HVDBObject& record) {
        count += record.impl->variables(record).size();
        return false;
    });
    return count;
}

HVVariable* HVDBObject::variable_at(int index, bool includeParents) const {
    if (index < 0) return nullptr;
    HVVariable* found = nullptr;
    walk_up(this, includeParents, [&](const HVDBObject& record) {
        const HVPtrArray<HVVariable>& list = record.impl->variables(record);
        if (index < list.size()) {
            found = list.at(index);
            return true;
        }
        index -= list.size();
        return false;
    });
    return found;
}

void HVDBObject::set_variable(const std::string& tag, const std::string& value,
                              bool searchParents) {
    HVVariable* variable = find_variable(tag, searchParents);
    if (variable != nullptr && variable->value() == value) return;
    if (variable != nullptr) {
        variable->set_value(value, true);
        // An ancestor's variable is that ancestor's change: its readers are
        // told there, and its stamp puts it into the step that is written.
        HVDBObject* holder = holder_of(variable);
        if (holder != this) {
            holder->note_change(true);
            holder->stamp(HV_LOCATION);
        }
    } else
        add_variable(new HVVariable(tag, value, true));
    on_variable_set(tag, value);
    request_variable_update();
    stamp(HV_LOCATION);
}

int HVDBObject::copy_variables_from(const HVDBObject& source, bool sourceParents,
                                    bool searchParents, bool overwrite) {
    const int count = source.variable_count(sourceParents);
    for (int i = 0; i < count; ++i) {
        const HVVariable* variable = source.variable_at(i, sourceParents);
        if (variable == nullptr) continue;
        const HVVariable* target = find_variable(variable->tag(), searchParents);
        if (target != nullptr && !overwrite && target->is_initialised() && !target->value().empty())
            continue;
        set_variable(variable->tag(), variable->value(), searchParents);
    }
    request_variable_update();
    return HVErrC_ok;
}

std::string HVDBObject::variable_text(const std::string& name, bool searchParents,
                                      bool advanceAuto) {
    return HVDBValueExpander(*this).variable_text(name, searchParents, advanceAuto);
}

// The record among this one and its ancestors whose list holds the variable.
HVDBObject* HVDBObject::holder_of(const HVVariable* variable) {
    HVDBObject* holder = this;
    walk_up(this, true, [&](const HVDBObject& record) {
        if (record.impl->variables(record).find(variable, 0) < 0) return false;
        holder = const_cast<HVDBObject*>(&record);
        return true;
    });
    return holder;
}

bool HVDBObject::validate_variable(const std::string& tag, const std::string& value,
                                   std::string& error) const {
    std::string name, assoc;
    split_tag(tag, name, assoc);
    return validate_value(name, assoc, value, error);
}

bool HVDBObject::validate_variables(std::string& error) {
    for (int i = 0; i < impl->variables(*this).size(); ++i) {
        const HVVariable* variable = impl->variables(*this).at(i);
        if (variable == nullptr) continue;
        const std::string tag = variable->tag();
        if (!validate_variable(tag, variable_text(tag, false, false), error)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Evaluation

int HVDBObject::evaluate_variables() {
    HVDBValueExpander values(*this);
    if (impl->m_database != nullptr) values.use_keys_of(impl->m_database->find_object_spec(m_specId));
    return values.evaluate_variables();
}

int HVDBObject::expand_variable(HVVariable* variable) {
    return HVDBValueExpander(*this).expand_variable(*variable);
}

int HVDBObject::expand_text(std::string& text, bool advanceAuto, HVDBScriptCache* cache) {
    return HVDBValueExpander(*this).expand_text(text, advanceAuto, cache);
}

int HVDBObject::find_reference(const std::string& text, int pos) {
    return HVDBValueExpander::find_reference(text, pos);
}

int HVDBObject::parse_reference(const std::string& text, int pos, std::string& name,
                                char& modifier, int& levels) {
    return HVDBValueExpander::parse_reference(text, pos, name, modifier, levels);
}

int HVDBObject::parse_reference_name(const std::string& text, int pos, std::string& name) {
    return HVDBValueExpander::parse_reference_name(text, pos, name);
}

void HVDBObject::advance_numbers(int step) {
    HVDBValueExpander(*this).advance_numbers(step);
}

HVPtrArray<HVVariable>& HVDBObject::own_variables() const {
    return impl->variables(*this);
}

void HVDBObject::make_variables_later(std::unique_ptr<HVDBObjectLater> later) {
    impl->make_variables_later(std::move(later));
}

void HVDBObject::drop_waiting_variables() {
    impl->drop_waiting_variables();
}

void HVDBObject::prefetch_waiting_variables_ahead(HVDBObject* const* records, int count, int at) {
    const int reach = 4;
    const auto ahead = [&](int links) -> const HVDBObject* {
        const int index = at + links * reach;
        return index < count ? records[index] : nullptr;
    };
    if (const HVDBObject* record = ahead(3)) __builtin_prefetch(&record->impl);
    if (const HVDBObject* record = ahead(2)) record->impl->prefetch_waiting_slot();
    if (const HVDBObject* record = ahead(1)) record->impl->prefetch_waiting_block();
}

bool& HVDBObject::reads_ancestors() {
    return impl->m_readsAncestors;
}

void HVDBObject::variables_updated() {
    impl->m_triggerUpdateVars = false;
}

// ---------------------------------------------------------------------------
// Fitting to a spec

// A new variable for a definition the record lacks, sharing that definition. A
// record just read from a file keeps its empty values as answered.
inline void HVDBObject::add_fitted(const HVVarSpec& definition) {
    impl->variables(*this).add(new HVVariable(definition, impl->m_objectSerialised && !definition.is_derived()));
}

int HVDBObject::check_spec(HVObjectSpec* spec) {
    if (!uses_specs())
        return report_error(HVErrC_InvalidObjectSpec, HV_LOCATION,
                            "This object does not use object specs.");
    HVPtrArray<HVVariable>& list = impl->variables(*this);
    // A record without variables is fitted in one step: every variable comes
    // from a definition, so there is nothing to search for or to take away.
    if (list.size() == 0) {
        if (is_error(fit_fresh(*spec))) return trace_error(HV_LOCATION);
        m_specId = spec->id();
        return HVErrC_ok;
    }
    const HVPtrArray<HVVarSpec>& definitions = spec->var_specs();
    const int count = definitions.size();
    const int held = list.size();
    // A record read from a file holds only its stored values: room for the rest at once.
    if (list.size() < count) list.reserve(list.size() + count);
    // The variables added here come one per definition: with every tag defined
    // once, a definition's variable can only be among those held before.
    const int searched = spec->fresh_plan().oneEach ? held : -1;
    bool added = false;
    for (int i = 0; i < count; ++i) {
        const HVVarSpec* definition = definitions.at(i);
        if (definition == nullptr) continue;
        HVVariable* variable = variable_in(list, definition->tag(), searched);
        if (variable != nullptr) {
            variable->share_definition(*definition);
            continue;
        }
        add_fitted(*definition);
        added = true;
    }
    // The record is told of its new variables once, when they are all in.
    if (added) request_variable_update();
    // The variables made above come from the spec's definitions: only those
    // held before are looked for among them.
    for (int i = held - 1; i >= 0; --i) {
        const HVVariable* variable = list.at(i);
        if (variable == nullptr || !variable->value().empty() || has_var_spec(*spec, variable->tag(), i)) continue;
        list.remove_at(i);
        request_variable_update();
        stamp(HV_LOCATION);
    }
    impl->m_objectSerialised = false;
    const std::shared_ptr<const std::vector<HVDBTextPlan>> plans = spec->text_plans();
    HVDBValueExpander values(*this);
    values.use_keys_of(spec);
    if (is_error(values.evaluate_planned(plans.get()))) return trace_error(HV_LOCATION);
    m_specId = spec->id();
    return HVErrC_ok;
}

namespace {
std::atomic<bool> s_makesLoadedVariablesLater{true};
}  // namespace

void HVDBObject::set_makes_loaded_variables_later(bool later) { s_makesLoadedVariablesLater = later; }

void HVDBObject::add_fitted_run(const HVObjectSpec& spec, bool read) {
    const HVPtrArray<HVVarSpec>& definitions = spec.var_specs();
    const HVObjectSpec::FreshPlan& plan = spec.fresh_plan();
    const int count = definitions.size();
    HVPtrArray<HVVariable>& list = impl->variables(*this);
    list.reserve(count);
    HVVariable::Blocks blocks(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool derived = (plan.kinds[static_cast<std::size_t>(i)] & HVVarSpec::kDerivedBit) != 0;
        list.add(new (blocks) HVVariable(*definitions.at(i), read && !derived));
    }
}

// Fits a record without variables: one variable per tag in the spec's order (a
// tag a stored spec holds twice keeps its one variable at the first place).
int HVDBObject::fit_fresh(const HVObjectSpec& spec) {
    const HVPtrArray<HVVarSpec>& definitions = spec.var_specs();
    const HVObjectSpec::FreshPlan& plan = spec.fresh_plan();
    const int count = definitions.size();
    // Values read from a file are settled already: only then do they not all
    // start unsettled.
    const bool unsettled = !impl->m_objectSerialised;
    // Each value would settle as its definition's text, and no hook of the
    // class would see the variables: the record shares the variables the
    // evaluation would leave until it needs its own.
    const bool hooked = has_variable_hooks();
    const bool quiet = !hooked || hands_values_to_fields();
    const bool settled = plan.plain && unsettled && quiet;
    // Read from a file, each value settles as it is, a system value as the
    // record's text, and the class's hooks read no variable: the variables
    // may wait until they are asked for.
    const bool later = plan.plain && !unsettled && quiet && s_makesLoadedVariablesLater;
    // The list shared, kept while the hooks are handed its values.
    const std::shared_ptr<const HVPtrArray<HVVariable>> shared = settled ? plan.variables : nullptr;
    if (settled) {
        impl->share_variables(shared);
    } else if (plan.oneEach && !later) {
        // One run of blocks for them all. A record just read from a file
        // keeps its empty values as answered.
        add_fitted_run(spec, !unsettled);
    } else if (!later) {
        HVPtrArray<HVVariable>& list = impl->variables(*this);
        list.reserve(count);
        FirstTags firstTags(count);
        for (int i = 0; i < count; ++i) {
            const HVVarSpec* definition = definitions.at(i);
            if (definition == nullptr) continue;
            if (firstTags.is_first(definition->tag()))
                add_fitted(*definition);
            else
                variable_in(list, definition->tag())->share_definition(*definition);
        }
    }
    if ((later ? count : impl->made_variables().size()) > 0) request_variable_update();
    impl->m_objectSerialised = false;
    // The kinds describe one variable per definition, in the list's order.
    const bool described = static_cast<std::size_t>(impl->made_variables().size()) == plan.kinds.size();
    // Variables made settled leave the evaluation only its bookkeeping. The
    // records that read this one compare nothing then, but were told of the
    // new variables above.
    HVDBValueExpander values(*this);
    values.use_keys_of(&spec);
    const bool planned = plan.plain && described;
    const int status = settled && hooked       ? values.evaluate_handed(plan.kinds, *shared)
                       : settled                ? values.evaluate_settled()
                       : later                  ? values.evaluate_loaded_later(spec)
                       : planned && unsettled  ? values.evaluate_fresh(plan.kinds)
                       : planned               ? values.evaluate_loaded(plan.kinds)
                                               : values.evaluate_variables();
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

bool HVDBObject::has_variable_hooks() const { return true; }

bool HVDBObject::hands_values_to_fields() const { return false; }

// ---------------------------------------------------------------------------
// Event scripts

int HVDBObject::add_script(HVDBScript* script) {
    impl->seldom_to_change().m_script.add(script);
    impl->scripts_changed();
    return HVErrC_ok;
}

int HVDBObject::script_count() const {
    return impl->seldom().m_script.size();
}

HVDBScript* HVDBObject::script_at(int index) const {
    const HVPtrArray<HVDBScript>& scripts = impl->seldom().m_script;
    return index >= 0 && index < scripts.size() ? scripts.at(index) : nullptr;
}

int HVDBObject::remove_script_at(int index) {
    if (index >= 0 && index < script_count()) impl->seldom_to_change().m_script.remove_at(index);
    impl->scripts_changed();
    return HVErrC_ok;
}

int HVDBObject::clear_scripts() {
    if (impl->has_seldom()) impl->seldom_to_change().m_script.clear();
    impl->scripts_changed();
    return HVErrC_ok;
}

HVDBScript* HVDBObject::lookup_script(const std::string& name) const {
    return HVDBScriptLookup(impl->m_database, name).find(*this);
}

HVDBScript* HVDBObject::find_script(const std::string& name) const {
    return lookup_script(name);
}

bool HVDBObject::any_holds_scripts() { return s_scriptHolders.load(std::memory_order_relaxed) > 0; }

int HVDBObject::run_script_event(const std::string& event) {
    // Without a script anywhere there is no name to make and nothing to find.
    if (!any_holds_scripts()) return HVErrC_ok;
    HVDBScript* script = lookup_script(HVDBEvent_Prefix + event);
    if (script == nullptr) return HVErrC_ok;
    return script->run(this, false);
}
