// A variable's definition, shared by the records of a spec, and the counting of those shares.
#include "LibDatabase/db/spec/hvvarspec.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/extract.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <atomic>
#include <ostream>
#include <utility>

namespace {
// Registered before main, so that files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVVarSpec", &HVVarSpec::create);
std::atomic<unsigned long long> s_definitionChanges{0};

// Relaxed ordering is enough because the counter publishes no other data; a reader only learns
// that some definition changed since it last looked.
void note_definition_change() { s_definitionChanges.fetch_add(1, std::memory_order_relaxed); }

// The type names of the spec language with their letters, in the order matched.
const struct {
    const char* name;
    int letter;
} kConstraints[] = {{"none", 'n'},     {"bool", 'b'},     {"int", 'i'},      {"float", 'f'},
                    {"date", 'd'},     {"duration", 'u'}, {"location", 'l'}, {"url", 'w'},
                    {"path", 'p'},     {"choice", 'c'},   {"reference", 'r'}};
}  // namespace

HVVarSpec::HVVarSpec() : impl(new HVVarSpecImpl()) {
    // Inside a constructor this virtual call runs HVVarSpec's own version, even while a derived
    // object is being built, so a derived class has to register itself in its own constructor.
    register_class();
}

// The braces follow the record's field order, not the parameters': autoNumber goes in before
// sysValue, and the 1 is the share of this object. Passing derived and prompt both true stores
// derived false, prompt true.
HVVarSpec::HVVarSpec(const std::string& tag, const std::string& spec, bool derived, bool prompt,
                     bool sysValue, bool autoNumber, bool isPrivate, int constraint,
                     const std::string& constraintParam)
    // Made with its texts at once: every variable read from a file comes this way.
    : impl(new HVVarSpecImpl{tag, spec, derived && !prompt, prompt, autoNumber, sysValue, isPrivate, 1,
                             constraint, constraintParam}) {
    register_class();
}

HVVarSpec::HVVarSpec(const HVVarSpec& other) : HVObject(other), impl(new HVVarSpecImpl()) {
    impl->assign(*other.impl);
    register_class();
}

// The same for a variable's own record with its tag (every variable read from a file).
HVVarSpec::HVVarSpec(std::string_view tag, TagOnly)
    : impl(new HVVarSpecImpl{std::string(tag), std::string(), false, false, false, false, false, 1, 'n',
                             std::string()}) {}

HVVarSpec::~HVVarSpec() {
    release_definition();
}

// Writes through the record this object already holds, so every object sharing it sees the new
// fields. The pointer stays the same, hence a definition change is counted but no rebinding.
HVVarSpec& HVVarSpec::operator=(const HVVarSpec& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    impl->assign(*other.impl);
    note_definition_change();
    return *this;
}

bool HVVarSpec::operator==(const HVVarSpec& other) const {
    return HVObject::operator==(other) && impl->same_fields(*other.impl);
}

int HVVarSpec::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVVarSpec>(out, source, "HVVarSpec");
}

unsigned long long HVVarSpec::definition_changes() {
    return s_definitionChanges.load(std::memory_order_relaxed);
}

void HVVarSpec::register_class() {
    static std::atomic<int> classId{-1};
    HVObject::register_class(classId, "HVVarSpec", &HVVarSpec::create);
}

// Handles both directions: with an input stream the fields land in the shared record, so the
// change is counted up front, and a read that fails halfway has still been counted. The reference
// count is left out, as it describes only the objects living in this program.
int HVVarSpec::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    if (in != nullptr) note_definition_change();
    try {
        HVSrlValue<bool> derived(&impl->m_isDerived, -1);
        HVSrlValue<bool> prompt(&impl->m_isPrompt, -1);
        HVSrlValue<bool> autoNumber(&impl->m_isAuto, -1);
        HVSrlValue<bool> sysValue(&impl->m_isSysValue, -1);
        HVSrlValue<bool> isPrivate(&impl->m_isPrivate, -1);
        HVSrlValue<int> constraint(&impl->m_constraint, -1);
        // Reading and writing run the same chain, so both meet the fields in one order under the
        // same letters. The first failure ends it, and the fields after that one are not touched.
        if (is_error(serialise_string(in, out, prefix, "t", impl->m_tag, false)) ||
            is_error(serialise_string(in, out, prefix, "s", impl->m_spec, false)) ||
            is_error(serialise_value(in, out, prefix, "d", derived)) ||
            is_error(serialise_value(in, out, prefix, "p", prompt)) ||
            is_error(serialise_value(in, out, prefix, "a", autoNumber)) ||
            is_error(serialise_value(in, out, prefix, "y", sysValue)) ||
            is_error(serialise_value(in, out, prefix, "i", isPrivate)) ||
            is_error(serialise_value(in, out, prefix, "c", constraint)) ||
            is_error(serialise_string(in, out, prefix, "r", impl->m_constraintParam, false)) ||
            is_error(HVObject::serialise(in, out, "O", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVVarSpec::dump(std::ostream& out, int indent) const {
    HVDump dump("HVVarSpec", &out, indent);
    dump.add("impl->m_tag", impl->m_tag);
    dump.add("impl->m_spec", impl->m_spec);
    dump.add("impl->m_isDerived", dump_text(impl->m_isDerived));
    dump.add("impl->m_isPrompt", dump_text(impl->m_isPrompt));
    dump.add("impl->m_isSysValue", dump_text(impl->m_isSysValue));
    // Shares still waiting in this thread's collector are added first. With one holder and three
    // counted takes, the line below would otherwise print 1 instead of 4.
    Records::Takes::take_counted();
    dump.add("impl->m_referenceCount", dump_text(impl->m_referenceCount));
    dump.add("impl->m_constraint", dump_text(impl->m_constraint));
    dump.add("impl->m_constraintParam", impl->m_constraintParam);
    dump.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

const std::string& HVVarSpec::tag() const {
    return impl->m_tag;
}

const std::string& HVVarSpec::spec() const {
    return impl->m_spec;
}

bool HVVarSpec::is_derived() const {
    return impl->m_isDerived;
}

bool HVVarSpec::is_prompt() const {
    return impl->m_isPrompt;
}

// The flags combine by or: a prompt variable that is also auto gives 2 | 4 = 6.
unsigned HVVarSpec::kind_bits() const {
    return (impl->m_isDerived ? kDerivedBit : 0u) | (impl->m_isPrompt ? kPromptBit : 0u) |
           (impl->m_isAuto ? kAutoBit : 0u) | (impl->m_isSysValue ? kSysValueBit : 0u);
}

bool HVVarSpec::is_auto() const {
    return impl->m_isAuto;
}

bool HVVarSpec::is_sys_value() const {
    return impl->m_isSysValue;
}

bool HVVarSpec::is_private() const {
    return impl->m_isPrivate;
}

int HVVarSpec::constraint() const {
    return impl->m_constraint;
}

const std::string& HVVarSpec::constraint_param() const {
    return impl->m_constraintParam;
}

// Like the other setters, this counts a change without comparing old and new, so setting the same
// text again also makes callers refresh what they derived from the definitions.
void HVVarSpec::set_spec(const std::string& spec) {
    note_definition_change();
    impl->m_spec = spec;
}

void HVVarSpec::set_constraint(int constraint) {
    note_definition_change();
    impl->m_constraint = constraint;
}

void HVVarSpec::set_constraint_param(const std::string& param) {
    note_definition_change();
    impl->m_constraintParam = param;
}

void HVVarSpec::set_auto(bool autoNumber) {
    note_definition_change();
    impl->m_isAuto = autoNumber;
}

void HVVarSpec::set_sys_value(bool sysValue) {
    note_definition_change();
    impl->m_isSysValue = sysValue;
}

void HVVarSpec::set_private(bool isPrivate) {
    note_definition_change();
    impl->m_isPrivate = isPrivate;
}

// Only turning the flag on touches prompt. Clearing derived leaves prompt as it was, so a variable
// can end up neither.
void HVVarSpec::set_derived(bool derived) {
    note_definition_change();
    impl->m_isDerived = derived;
    if (derived) impl->m_isPrompt = false;
}

void HVVarSpec::set_prompt(bool prompt) {
    note_definition_change();
    impl->m_isPrompt = prompt;
    if (prompt) impl->m_isDerived = false;
}

void HVVarSpec::share_definition(const HVVarSpec& other) {
    // Sharing the record already held would first delete it when this is its
    // only holder.
    if (other.impl == impl) return;
    // Letting go also counts a rebinding, which makes the next held_by compare the records again
    // instead of relying on its remembered answer.
    release_definition();
    impl = other.impl;
    ++impl->m_referenceCount;
}

// A system value with no text and no derived or prompt flag gives false. An ordinary variable with
// empty text still gives true, because the first condition already fails for it.
bool HVVarSpec::has_definition() const {
    return !(impl->m_isSysValue && !impl->m_isPrompt && !impl->m_isDerived && impl->m_spec.empty());
}

bool HVVarSpec::Records::held_by(const HVPtrArray<HVVarSpec>& definitions) const {
    if (static_cast<std::size_t>(definitions.size()) != m_records.size()) return false;
    // The rebinding count starts at 1 and m_heldAt at 0, so a fresh list cannot match here by
    // chance, even when the definitions' array pointer is null like m_heldBy.
    if (m_heldBy == definitions.data() && m_heldAt == rebindings()) return true;
    // A walk without bounds checks.
    const HVVarSpec* const* definition = definitions.data();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const HVVarSpecImpl* record = m_records[i];
        // A place without a record accepts whatever the definitions hold there; only places with a
        // record must match by pointer.
        if (record != nullptr && (definition[i] == nullptr || definition[i]->impl != record)) return false;
    }
    // Only a full match is remembered. After a mismatch the next call walks the list again.
    m_heldBy = definitions.data();
    m_heldAt = rebindings();
    return true;
}

void HVVarSpec::Records::take_shares(int takes) const {
    for (HVVarSpecImpl* record : m_records)
        if (record != nullptr) record->m_referenceCount += takes;
}

void HVVarSpec::Records::drop_shares() const {
    drop_shares(1);
}

void HVVarSpec::Records::drop_shares(int drops) const {
    for (HVVarSpecImpl* record : m_records)
        if (record != nullptr) release_record(record, drops);
}

namespace {
thread_local HVVarSpec::Records::Drops* t_openDrops = nullptr;
}  // namespace

HVVarSpec::Records::Drops::Drops() : m_outer(t_openDrops) {
    t_openDrops = this;
}

// The outer collector is restored before anything is let go, and the owners leave with m_counted
// after the loop. Shares dropped by a dying owner therefore go to the outer collector, or at once
// if there is none, and never into the list being walked.
HVVarSpec::Records::Drops::~Drops() {
    t_openDrops = m_outer;
    for (const Counted& counted : m_counted) counted.records->drop_shares(counted.drops);
}

HVVarSpec::Records::Drops* HVVarSpec::Records::Drops::open() {
    return t_openDrops;
}

namespace {
// The collectors of takes open on any thread: with none, a share let go
// looks for no count to take first.
std::atomic<int> s_openTakes{0};
thread_local HVVarSpec::Records::Takes* t_openTakes = nullptr;
}  // namespace

// Only the outermost collector on a thread installs itself. A nested one returns here, and its
// destructor sees that it is not the open one and does nothing.
HVVarSpec::Records::Takes::Takes() {
    if (t_openTakes != nullptr) return;
    t_openTakes = this;
    s_openTakes.fetch_add(1, std::memory_order_relaxed);
}

HVVarSpec::Records::Takes::~Takes() {
    if (t_openTakes != this) return;
    take();
    t_openTakes = nullptr;
    s_openTakes.fetch_sub(1, std::memory_order_relaxed);
}

HVVarSpec::Records::Takes* HVVarSpec::Records::Takes::open() {
    return t_openTakes;
}

// The shared counter spares the thread-local lookup when no collector is open anywhere. A thread
// always sees its own increment, so its own open collector is not missed; counts held by other
// threads are left alone.
void HVVarSpec::Records::Takes::take_counted() {
    if (s_openTakes.load(std::memory_order_relaxed) == 0) return;
    if (t_openTakes != nullptr) t_openTakes->take();
}

void HVVarSpec::Records::Takes::take() {
    // The list is emptied first: an owner let go at the end lets go of nothing
    // counted here.
    std::vector<Counted> counted;
    counted.swap(m_counted);
    for (const Counted& plan : counted) {
        plan.records->take_shares(plan.records->m_counted);
        // Back to zero so that the next count lists the plan again, since it does so only on the
        // step from 0 to 1. Three records fitted from one plan make one entry with m_counted 3,
        // and each definition record gains 3 here.
        plan.records->m_counted = 0;
    }
}

HVVarSpec::Records::Drops::Counted* HVVarSpec::Records::Drops::counted_for(const Records& records) {
    for (Counted& counted : m_counted)
        if (counted.records == &records) return &counted;
    return nullptr;
}

// Starts at 0 because count adds the drop itself. The reference holds only until the next
// push_back, which may move the entries; count replaces m_last each time it adds one.
HVVarSpec::Records::Drops::Counted& HVVarSpec::Records::Drops::counted_anew(const std::shared_ptr<const void>& owner,
                                                                           const Records& records) {
    m_counted.push_back({owner, &records, 0});
    return m_counted.back();
}

void HVVarSpec::release_record(HVVarSpecImpl* record) {
    release_record(record, 1);
}

void HVVarSpec::release_record(HVVarSpecImpl* record, int shares) {
    // Pending takes must be in the count before it is compared. With one share held and two
    // waiting, releasing one would otherwise delete the record; taken first, 1 + 2 - 1 leaves 2.
    Records::Takes::take_counted();
    // Releasing 2 of 5 leaves 3, while releasing 2 of 2 deletes the record, as does a count below
    // the number released.
    if (record->m_referenceCount > shares)
        record->m_referenceCount -= shares;
    else
        delete record;
}

// Leaves the object without a record, so the caller must either bind a new one, as
// share_definition does, or be destroying the object.
void HVVarSpec::release_definition() {
    note_rebinding();
    release_record(impl);
    impl = nullptr;
}

int constraint_from_name(const std::string& name) {
    for (const auto& constraint : kConstraints)
        if (equal_ignore_case(name, constraint.name)) return constraint.letter;
    return -1;
}

bool split_variable_tag(const std::string& tag, std::string& name, std::string& assoc) {
    const std::string::size_type colon = tag.find(':');
    if (colon == std::string::npos) return false;
    // Both parts are cut from the tag before name is written, so either output may be the same
    // string as tag. "A:B:C" gives "A" and "B:C"; a tag ending in its only colon gives an empty
    // assoc and still true.
    std::string before = tag.substr(0, colon);
    assoc = tag.substr(colon + 1);
    name = std::move(before);
    return true;
}
