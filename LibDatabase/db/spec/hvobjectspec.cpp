// Object spec: fields, copy, storage, dump, and the operations the database's
// build uses (clearing, parsing, merging a base).
#include "LibDatabase/db/spec/hvobjectspec.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/hvdbtextplan.h"
#include "LibDatabase/db/spec/hvdefinitionblock.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/spec/hvspecparser.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlvalue.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
// Registered before main, so that database files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVObjectSpec", &HVObjectSpec::create);
// Counts renames over all the specs of the process. Relaxed order is enough for a bare count, but
// it orders no other memory: a reader learns that a name changed, not that other data is ready.
std::atomic<unsigned long long> s_nameChanges{0};
}  // namespace

// The definitions a spec is made of, followed by plans derived from m_varSpec. The two arrays own
// their elements. The plans are a cache: they hold good only while m_planMade is true and
// m_planChanges equals the count HVVarSpec keeps, so read them through the methods that call
// make_plans first.
struct HVObjectSpecImpl {
    std::string m_name;
    HVPtrArray<HVVarSpec> m_varSpec;
    HVPtrArray<HVObjectSpecChild> m_child;
    std::vector<std::string> m_inherit;
    bool m_baseOnly = false;
    bool m_defunct = false;
    std::string m_text;
    std::string m_fileName;
    int m_fileLine = 0;
    HVObjectSpec::FreshPlan m_freshPlan;
    // Replaced by a new vector at each making, so a caller that still holds the old one keeps it
    // unchanged.
    std::shared_ptr<const std::vector<HVDBTextPlan>> m_textPlans;
    // The key plans made since the plans, one per class's keys asked for.
    std::vector<std::pair<const HVSystemKeys*, std::shared_ptr<const HVObjectSpec::SystemKeyPlan>>> m_keyPlans;
    // The later plans made since the plans, one per key plan asked for.
    std::vector<std::pair<const HVObjectSpec::SystemKeyPlan*, std::shared_ptr<const HVObjectSpec::LaterPlan>>>
        m_laterPlans;
    // Covers changes to the array itself (adding, clearing, copying); the count below covers
    // changes that HVVarSpec reports.
    bool m_planMade = false;
    // HVVarSpec::definition_changes() when the plan was made.
    unsigned long long m_planChanges = 0;
};

HVObjectSpec::HVObjectSpec(const std::string& name) : impl(new HVObjectSpecImpl) {
    reset(false);
    // Set directly and not through take_name, so making a spec with a name does not count as a
    // rename.
    impl->m_name = name;
}

HVObjectSpec::HVObjectSpec(const HVObjectSpec& other) : HVDBObject(other), impl(new HVObjectSpecImpl) {
    // False leaves alone the record part, which the base constructor has just copied.
    reset(false);
    copy_from(other);
}

HVObjectSpec::~HVObjectSpec() { delete impl; }

int HVObjectSpec::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVObjectSpec>(out, source, "HVObjectSpec");
}

void HVObjectSpec::register_class() { HVObject::register_class("HVObjectSpec", &HVObjectSpec::create); }

bool HVObjectSpec::uses_specs() const { return false; }

bool HVObjectSpec::is_object_spec() const { return true; }

bool HVObjectSpec::accepts_script_events() const { return false; }

// The plans are not copied, since key plans point at tags inside the source's definitions. The
// copy makes its own when first asked.
HVObjectSpec& HVObjectSpec::copy_from(const HVObjectSpec& source) {
    if (&source == this) return *this;
    HVDBObject::copy_from(source);
    take_name(source.impl->m_name);
    // Owning arrays copy each element (a null one stays null).
    impl->m_varSpec = source.impl->m_varSpec;
    definitions_changed();
    impl->m_child = source.impl->m_child;
    impl->m_inherit = source.impl->m_inherit;
    impl->m_baseOnly = source.impl->m_baseOnly;
    impl->m_defunct = source.impl->m_defunct;
    impl->m_text = source.impl->m_text;
    impl->m_fileName = source.impl->m_fileName;
    impl->m_fileLine = source.impl->m_fileLine;
    return *this;
}

// The constructors pass false to set up only this class's fields. The text and its source go too,
// unlike in clear_definitions, which keeps them for the next parse.
void HVObjectSpec::reset(bool resetRecord) {
    if (resetRecord) HVDBObject::reset();
    take_name(std::string());
    impl->m_varSpec.clear();
    definitions_changed();
    impl->m_child.clear();
    impl->m_inherit.clear();
    impl->m_baseOnly = false;
    impl->m_defunct = false;
    impl->m_text.clear();
    impl->m_fileName.clear();
    impl->m_fileLine = 0;
    register_class();
}

const std::string& HVObjectSpec::name() const { return impl->m_name; }

void HVObjectSpec::set_name(const std::string& name) { take_name(name); }

unsigned long long HVObjectSpec::name_changes() { return s_nameChanges.load(std::memory_order_relaxed); }

// Every rename after construction has to come through here, or name_changes() would miss it.
// Setting the name a spec already has counts nothing: "A" to "A" leaves the count at 5, "A" to "B"
// makes it 6.
void HVObjectSpec::take_name(const std::string& name) {
    if (impl->m_name == name) return;
    impl->m_name = name;
    s_nameChanges.fetch_add(1, std::memory_order_relaxed);
}

const std::string& HVObjectSpec::text() const { return impl->m_text; }

// Only the text changes. The definitions stay those of the old text until clear_definitions and
// parse are run.
void HVObjectSpec::set_text(const std::string& text) { impl->m_text = text; }

const std::string& HVObjectSpec::file_name() const { return impl->m_fileName; }

int HVObjectSpec::file_line() const { return impl->m_fileLine; }

// The place is kept for parse, which hands it to the parser along with the text.
void HVObjectSpec::set_source(const std::string& fileName, int line) {
    impl->m_fileName = fileName;
    impl->m_fileLine = line;
}

bool HVObjectSpec::is_base_only() const { return impl->m_baseOnly; }

// The flag lasts until clear_definitions sets it back to false; the same goes for the defunct
// flag.
void HVObjectSpec::set_base_only(bool baseOnly) { impl->m_baseOnly = baseOnly; }

bool HVObjectSpec::is_defunct() const { return impl->m_defunct; }

void HVObjectSpec::set_defunct(bool defunct) { impl->m_defunct = defunct; }

int HVObjectSpec::var_spec_count() const { return impl->m_varSpec.size(); }

const HVPtrArray<HVVarSpec>& HVObjectSpec::var_specs() const { return impl->m_varSpec; }

// Null means an index out of range or a null element, so callers that walk the array have to check
// each answer.
HVVarSpec* HVObjectSpec::var_spec_at(int index) const {
    return index >= 0 && index < var_spec_count() ? impl->m_varSpec.at(index) : nullptr;
}

// The mark shares one value with the four kind bits, so it must lie above all of them: with bits
// 1, 2, 4 and 8 their union is 15, and a mark of 16 passes. The kinds are stored as unsigned char,
// so it must also stay below 256.
static_assert(HVObjectSpec::FreshPlan::kEmptyText > (HVVarSpec::kDerivedBit | HVVarSpec::kPromptBit |
                                                     HVVarSpec::kAutoBit | HVVarSpec::kSysValueBit),
              "the empty-text mark is a bit of its own");

// Only marks the plans as out of date; they are made again when next asked for. Call it after any
// change to m_varSpec.
void HVObjectSpec::definitions_changed() { impl->m_planMade = false; }

// Inline, the plans' making apart: every fit asks up to four times a record,
// and the plans are nearly always up to date.
inline void HVObjectSpec::make_plans() const {
    if (!impl->m_planMade || impl->m_planChanges != HVVarSpec::definition_changes()) make_plans_again();
}

// The reference is to a member that is refilled in place, so its content changes when the plans
// are next made. Do not keep it across a change of the definitions.
const HVObjectSpec::FreshPlan& HVObjectSpec::fresh_plan() const {
    make_plans();
    return impl->m_freshPlan;
}

std::shared_ptr<const std::vector<HVDBTextPlan>> HVObjectSpec::text_plans() const {
    make_plans();
    return impl->m_textPlans;
}

// Plans are cached by the address of the keys object, so that object has to stay in place and
// unchanged while its plan is in use.
std::shared_ptr<const HVObjectSpec::SystemKeyPlan> HVObjectSpec::system_key_plan(const HVSystemKeys& keys) const {
    make_plans();
    for (const auto& made : impl->m_keyPlans)
        if (made.first == &keys) return made.second;
    auto plan = std::make_shared<SystemKeyPlan>();
    const HVPtrArray<HVVarSpec>& definitions = impl->m_varSpec;
    // One entry per definition, so that an index means the same in both lists; a null definition
    // leaves its entry blank.
    plan->entries.resize(static_cast<std::size_t>(definitions.size()));
    for (int i = 0; i < definitions.size(); ++i) {
        const HVVarSpec* definition = definitions.at(i);
        if (definition == nullptr) continue;
        SystemKeyPlan::Entry& entry = plan->entries[static_cast<std::size_t>(i)];
        entry.resolved = keys.resolve(definition->tag());
        // A pointer into the definition, not a copy: it holds only as long as the definition and
        // its tag do.
        entry.tag = &definition->tag();
    }
    impl->m_keyPlans.emplace_back(&keys, plan);
    return plan;
}

namespace {
// Whether every derived definition's text settles as it stands: plain text,
// no prompt, the plan of its text made of it.
bool derived_texts_plain(const HVPtrArray<HVVarSpec>& definitions, const std::vector<unsigned char>& kinds,
                         const std::vector<HVDBTextPlan>& textPlans) {
    // One derived definition that fails the test makes the whole answer false; a spec without
    // derived definitions passes.
    for (int i = 0; i < definitions.size(); ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        if ((kinds[index] & HVVarSpec::kDerivedBit) == 0) continue;
        const HVVarSpec* definition = definitions.at(i);
        const HVDBTextPlan& text = textPlans[index];
        if (definition == nullptr || (kinds[index] & HVVarSpec::kPromptBit) != 0 ||
            text.shape() != HVDBTextPlan::Shape::References || !text.references().empty() ||
            !text.fits(definition->spec()))
            return false;
    }
    return true;
}
}  // namespace

// Sorts the definitions by what is still to be done for them, as lists of indexes: derived ones,
// system values to hand over and system values to set as text. One plan is kept per key plan, and
// a null key plan has a plan of its own.
std::shared_ptr<const HVObjectSpec::LaterPlan> HVObjectSpec::take_later_plan(
    const std::shared_ptr<const SystemKeyPlan>& keys) const {
    // Must come before the search: making the plans again empties m_laterPlans, which would leave
    // the iterator dangling, and m_textPlans is read below.
    make_plans();
    const HVPtrArray<HVVarSpec>& definitions = impl->m_varSpec;
    auto made = std::find_if(impl->m_laterPlans.begin(), impl->m_laterPlans.end(),
                             [&keys](const auto& entry) { return entry.first == keys.get(); });
    // A definition given another's record does not count as a change.
    if (made != impl->m_laterPlans.end() &&
        HVVarSpec::Records::take_shares_of(made->second, made->second->records, definitions))
        return made->second;
    auto plan = std::make_shared<LaterPlan>();
    plan->kinds = impl->m_freshPlan.kinds;
    plan->keys = keys;
    plan->textPlans = impl->m_textPlans;
    // One answer for all: a single derived definition that is not plain sends every derived one to
    // the derived list.
    const bool plainDerived = derived_texts_plain(definitions, plan->kinds, *plan->textPlans);
    for (int i = 0; i < definitions.size(); ++i) {
        const HVVarSpec* definition = definitions.at(i);
        const std::size_t index = static_cast<std::size_t>(i);
        const unsigned kind = plan->kinds[index];
        const bool derived = (kind & HVVarSpec::kDerivedBit) != 0;
        // A null is added for the definitions left out, so that a record keeps the index of its
        // definition; record(text.index) below relies on it.
        plan->records.add(derived && !plainDerived ? nullptr : definition);
        if (derived && !plainDerived) {
            plan->derived.push_back(index);
            continue;
        }
        // Other definitions need no later step, only their record.
        if ((kind & HVVarSpec::kSysValueBit) == 0) continue;
        const HVSystemKeys::Resolved* resolved = keys != nullptr ? keys->find(i, definition->tag()) : nullptr;
        // A system value without a resolved key is kept in the list, since nothing shows that it
        // can be skipped. With index 0 no system value, 1 a system value whose resolved text is
        // empty and 2 an unresolved one, none of them derived, texts holds only index 2.
        if (derived) {
            if (resolved == nullptr || !resolved->takesNothing) plan->handed.push_back(index);
        } else if (resolved == nullptr || !resolved->emptyText) {
            plan->texts.push_back({index, resolved});
        }
    }
    // All or nothing: resolvedTexts has either one entry for each of texts, in the same order, or
    // none. If the second of three is unresolved, the first is dropped again and the list ends up
    // empty.
    for (const LaterPlan::Text& text : plan->texts) {
        if (text.resolved == nullptr) {
            plan->resolvedTexts.clear();
            break;
        }
        plan->resolvedTexts.push_back(text.resolved);
    }
    // Without keys, the base system values are joined into one string, with the end of each noted.
    // "ab", "" and "cde" become "abcde" with the ends 2, 2 and 5, so a text runs from the end
    // before it (0 for the first) to its own.
    for (const LaterPlan::Text& text : plan->texts) {
        if (keys != nullptr) break;
        plan->hooklessTexts += HVDBObject::base_system_value_of(plan->records.record(text.index).m_tag);
        plan->hooklessEnds.push_back(static_cast<std::uint32_t>(plan->hooklessTexts.size()));
    }
    // An entry whose shares could not be taken is replaced, so a key plan does not get a second
    // one.
    if (made != impl->m_laterPlans.end())
        made->second = plan;
    else
        impl->m_laterPlans.emplace_back(keys.get(), plan);
    HVVarSpec::Records::take_shares_of(plan, plan->records, definitions);
    return plan;
}

namespace {
// A plain plan's variables as its fit leaves them: each holding its
// definition's text, settled unless it waits for a prompt's answer.
std::shared_ptr<const HVPtrArray<HVVariable>> settled_variables(const HVPtrArray<HVVarSpec>& definitions,
                                                                const std::vector<unsigned char>& kinds) {
    auto variables = std::make_shared<HVPtrArray<HVVariable>>();
    variables->reserve(definitions.size());
    for (int i = 0; i < definitions.size(); ++i) {
        // No null check is needed: this is called only for a plain plan, and a null definition
        // rules that out.
        const HVVarSpec& definition = *definitions.at(i);
        const unsigned kind = kinds[static_cast<std::size_t>(i)];
        const bool settled = (kind & HVVarSpec::kPromptBit) == 0;
        variables->add((kind & HVObjectSpec::FreshPlan::kEmptyText) != 0
                           ? new HVVariable(definition, settled)
                           : new HVVariable(definition, definition.spec(), settled));
    }
    return variables;
}
}  // namespace

// Const for the caller, because just the cache behind impl is written. It makes the text and fresh
// plans at once, while key plans and later plans wait until someone asks for them.
void HVObjectSpec::make_plans_again() const {
    FreshPlan& plan = impl->m_freshPlan;
    // Read before the definitions are, so that a change counted during the making leaves an older
    // number behind and the next make_plans starts again.
    const unsigned long long changes = HVVarSpec::definition_changes();
    const HVPtrArray<HVVarSpec>& definitions = impl->m_varSpec;
    auto textPlans = std::make_shared<std::vector<HVDBTextPlan>>();
    textPlans->reserve(static_cast<std::size_t>(definitions.size()));
    // A null definition gets the plan of an empty text, which keeps the indexes in step.
    for (int i = 0; i < definitions.size(); ++i)
        textPlans->emplace_back(definitions.at(i) != nullptr ? definitions.at(i)->spec() : std::string());
    impl->m_textPlans = std::move(textPlans);
    // Both lists were made from the old definitions and kinds, so they go with them.
    impl->m_keyPlans.clear();
    impl->m_laterPlans.clear();
    plan.kinds.assign(static_cast<std::size_t>(definitions.size()), 0);
    plan.oneEach = true;
    plan.plain = true;
    // The views point into the definitions' tags, which stay put during the loop.
    std::unordered_set<std::string_view> tags;
    for (int i = 0; i < definitions.size(); ++i) {
        const HVVarSpec* definition = definitions.at(i);
        // A null or repeated definition keeps kind 0 and ends oneEach. For the tags a, b, a the
        // third has kind 0, and the first is the one that counts.
        if (definition == nullptr || !tags.insert(definition->tag()).second) {
            plan.oneEach = false;
            continue;
        }
        const std::string& text = definition->spec();
        unsigned kind = definition->kind_bits();
        if (text.empty()) kind |= FreshPlan::kEmptyText;
        plan.kinds[static_cast<std::size_t>(i)] = static_cast<unsigned char>(kind);
        const bool expands = text.find(HVDBRef_Open) != std::string::npos ||
                             text.find(HVDBRef_Expression) != std::string::npos;
        // A text with a reference or an expression has to be expanded for each record, so its plan
        // is not plain. A prompted definition is let through, because it waits for an answer
        // anyway.
        if (expands && (kind & HVVarSpec::kPromptBit) == 0) plan.plain = false;
    }
    plan.plain = plan.plain && plan.oneEach;
    plan.variables = plan.plain ? settled_variables(definitions, plan.kinds) : nullptr;
    // Set last: if something above throws, the plans still count as out of date.
    impl->m_planMade = true;
    impl->m_planChanges = changes;
}

int HVObjectSpec::child_count() const { return impl->m_child.size(); }

HVObjectSpecChild* HVObjectSpec::child_at(int index) const {
    return index >= 0 && index < child_count() ? impl->m_child.at(index) : nullptr;
}

int HVObjectSpec::inherit_count() const { return static_cast<int>(impl->m_inherit.size()); }

// An index out of range gives an empty string, where child_at gives null.
std::string HVObjectSpec::inherit_at(int index) const {
    if (index < 0 || index >= inherit_count()) return std::string();
    return impl->m_inherit[static_cast<size_t>(index)];
}

// The spec owns the child from here on. A second child with the same member tag is not refused,
// but find_child answers the first.
void HVObjectSpec::add_child(HVObjectSpecChild* child) { impl->m_child.add(child); }

// The first definition of a name keeps its place; the parser changes that one.
void HVObjectSpec::add_var_spec(HVVarSpec* varSpec) {
    // The spec takes the pointer in either case and deletes a duplicate at once, so a caller must
    // not use it afterwards but look the definition up by its tag. The array has not changed then,
    // so the plans stay valid.
    if (varSpec != nullptr && find_var_spec(varSpec->tag()) != nullptr) {
        delete varSpec;
        return;
    }
    impl->m_varSpec.add(varSpec);
    definitions_changed();
}

void HVObjectSpec::add_inherit(const std::string& name) { impl->m_inherit.push_back(name); }

HVVarSpec* HVObjectSpec::find_var_spec(const std::string& name) const {
    for (int i = 0; i < var_spec_count(); ++i) {
        HVVarSpec* varSpec = impl->m_varSpec.at(i);
        if (varSpec != nullptr && varSpec->tag() == name) return varSpec;
    }
    return nullptr;
}

HVObjectSpecChild* HVObjectSpec::find_child(const std::string& memberTag) const {
    for (int i = 0; i < child_count(); ++i) {
        HVObjectSpecChild* child = impl->m_child.at(i);
        if (child != nullptr && child->member_tag() == memberTag) return child;
    }
    return nullptr;
}

bool HVObjectSpec::inherits_name(const std::string& name) const {
    return std::find(impl->m_inherit.begin(), impl->m_inherit.end(), name) != impl->m_inherit.end();
}

// A default spec name does not count: deleting that spec only loses a default.
bool HVObjectSpec::refers_to(const std::string& specName) const {
    // After merging, the inherited names include those of farther ancestors, so an indirect base
    // counts as well.
    if (inherits_name(specName)) return true;
    for (int i = 0; i < child_count(); ++i) {
        const HVObjectSpecChild* child = impl->m_child.at(i);
        if (child != nullptr && child->spec_name() == specName) return true;
    }
    return false;
}

// Once resolved, the inherited names hold the whole ancestry; only the text
// still tells which bases this spec names itself. A text that no longer parses
// names the bases read before its fault, without a report.
bool HVObjectSpec::names_base(const std::string& specName) const {
    // The text is parsed into a scratch spec, which leaves this one's definitions alone. If the
    // spec's own name is invalid, parse stops before reading the text and the answer is false.
    HVObjectSpec own(impl->m_name);
    own.set_text(impl->m_text);
    own.set_source(impl->m_fileName, impl->m_fileLine);
    HVErrorSilence silence;
    own.parse(nullptr);
    return own.inherits_name(specName);
}

// The name, text and source stay, so that parse can build the definitions again from the same
// text.
int HVObjectSpec::clear_definitions() {
    impl->m_varSpec.clear();
    definitions_changed();
    impl->m_child.clear();
    impl->m_inherit.clear();
    clear_scripts();
    impl->m_baseOnly = false;
    impl->m_defunct = false;
    return HVErrC_ok;
}

// Earlier definitions are not cleared here, so run clear_definitions first when parsing again. The
// error line starts at -1, which is also what an invalid name leaves, as no line of the text is at
// fault.
int HVObjectSpec::parse(int* errorLine) {
    int ownLine = -1;
    int* line = errorLine != nullptr ? errorLine : &ownLine;
    *line = -1;
    if (!HVDBParser::is_identifier(impl->m_name))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "The \"%s\" spec name is invalid - It should only contain letters, "
                                 "numbers or the \"_\" character",
                                 impl->m_name.c_str());
    HVSpecParser parser;
    parser.tokenise(impl->m_text);
    const int status = parser.parse(line, impl->m_fileName, impl->m_fileLine, this);
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

// The base was built first, so its own ancestors are in it already; a nearer
// definition always wins over one merged from farther away.
int HVObjectSpec::merge_inherited(const HVObjectSpec& base) {
    // A spec met again in its own ancestry has nothing to add to itself.
    if (&base == this) return HVErrC_ok;
    merge_variables(base);
    merge_children(base);
    merge_scripts(base);
    merge_inherit_names(base);
    return HVErrC_ok;
}

// A bare system value (declared by the database, defined nowhere) takes the
// base's definition; any other own definition stays.
void HVObjectSpec::merge_variables(const HVObjectSpec& base) {
    for (int i = 0; i < base.var_spec_count(); ++i) {
        const HVVarSpec* inherited = base.var_spec_at(i);
        if (inherited == nullptr) continue;
        HVVarSpec* own = find_var_spec(inherited->tag());
        // The base keeps its definitions and this spec gets copies. A definition that is filled in
        // keeps its place in the array, so its index does not move.
        if (own == nullptr)
            impl->m_varSpec.add(new HVVarSpec(*inherited));
        else if (!own->has_definition())
            *own = *inherited;
    }
    definitions_changed();
}

// Children are matched by member tag alone: an own child stays even if the base's names another
// spec.
void HVObjectSpec::merge_children(const HVObjectSpec& base) {
    for (int i = 0; i < base.child_count(); ++i) {
        const HVObjectSpecChild* inherited = base.child_at(i);
        if (inherited != nullptr && find_child(inherited->member_tag()) == nullptr)
            impl->m_child.add(new HVObjectSpecChild(*inherited));
    }
}

bool HVObjectSpec::has_own_script(const std::string& name) const {
    for (int i = 0; i < script_count(); ++i) {
        const HVDBScript* script = script_at(i);
        if (script != nullptr && script->name() == name) return true;
    }
    return false;
}

// A script of the same name counts as overriding the base's, whatever its content.
void HVObjectSpec::merge_scripts(const HVObjectSpec& base) {
    for (int i = 0; i < base.script_count(); ++i) {
        const HVDBScript* inherited = base.script_at(i);
        if (inherited != nullptr && !has_own_script(inherited->name()))
            add_script(new HVDBScript(*inherited));
    }
}

// Adds names at the end without repeats: own names B merged with a base that has A and B give B,
// A. This is how the list comes to hold the whole ancestry.
void HVObjectSpec::merge_inherit_names(const HVObjectSpec& base) {
    for (const std::string& name : base.impl->m_inherit)
        if (!inherits_name(name)) impl->m_inherit.push_back(name);
}

// Only exact references are renamed: "inherits OLD;" and "${OLD}".
int HVObjectSpec::rename_references(const std::string& oldName, const std::string& newName) {
    // The match is literal, with one space and the semicolon right after the name: "inherits OLD
    // ;" stays as it is.
    const std::string inheritsOld = HVSpecKey_Inherits + " " + oldName + ";";
    const std::string inheritsNew = HVSpecKey_Inherits + " " + newName + ";";
    const std::string refOld = HVSpecKey_SpecOpen + oldName + HVSpecKey_SpecClose;
    const std::string refNew = HVSpecKey_SpecOpen + newName + HVSpecKey_SpecClose;
    std::string renamed;
    // The second replacement reads the result of the first. Only the text changes; the inherited
    // names and children in memory keep the old name until the text is parsed again.
    replace_text(renamed, impl->m_text, inheritsOld, inheritsNew, false);
    replace_text(impl->m_text, renamed, refOld, refNew, false);
    return HVErrC_ok;
}

// Writes the text as it stands, so definitions merged from bases do not end up in the file.
int HVObjectSpec::write_definition(std::ostream& out) const {
    HVDefinitionBlock::write(out, HVSpecBlock_Open, impl->m_name, impl->m_text, HVSpecBlock_Close);
    return HVErrC_ok;
}

// Only the name, the flags, the inherited names and the text are kept; the
// definitions come back with the next build.
int HVObjectSpec::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                            int version) {
    // Done before anything is read, so that a read that fails halfway cannot leave old plans in
    // use.
    if (in != nullptr) definitions_changed();
    try {
        HVSrlObjectArray<HVVarSpec> varSpecs(&impl->m_varSpec, version);
        HVSrlObjectArray<HVObjectSpecChild> children(&impl->m_child, version);
        HVSrlValue<bool> baseOnly(&impl->m_baseOnly, -1);
        HVSrlValue<bool> defunct(&impl->m_defunct, -1);
        int status = HVErrC_ok;
        auto failed = [&status](int result) {
            status = result;
            return is_error(result);
        };
        // Read through a copy, so that the name changes through take_name.
        std::string name = impl->m_name;
        const int named = serialise_string(in, out, prefix, "name", name, false);
        if (in != nullptr) take_name(name);
        // The order of these calls is the order of the stored values, and it has to be the same
        // for reading and writing. The varSpec and child lists are asked for only when reading;
        // nothing writes them.
        if (failed(named) || (in != nullptr && failed(serialise_objects(in, nullptr, prefix, "varSpec", varSpecs))) ||
            (in != nullptr && failed(serialise_objects(in, nullptr, prefix, "child", children))) ||
            failed(serialise_value(in, out, prefix, "baseOnly", baseOnly)) ||
            failed(serialise_value(in, out, prefix, "defunct", defunct)) ||
            failed(serialise_string_vector(in, out, prefix, "inherit", impl->m_inherit)) ||
            failed(serialise_string(in, out, prefix, "text", impl->m_text, false)) ||
            failed(HVDBObject::serialise(in, out, "DB", version)))
            return trace_error(HV_LOCATION);
        // The file and line are not stored, so a spec that has been read must not keep those of an
        // earlier source.
        if (in != nullptr) set_source(std::string(), 0);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVObjectSpec::dump(std::ostream& out, int indent) const {
    HVDump d("HVObjectSpec", &out, indent);
    d.add("impl->m_name", impl->m_name);
    for (int i = 0; i < var_spec_count(); ++i) {
        // The index is written even for a null element, so gaps in the array show in the dump.
        d.write_line("impl->m_varSpec", i);
        if (const HVVarSpec* varSpec = impl->m_varSpec.at(i)) varSpec->dump(out, indent + 1);
    }
    for (int i = 0; i < child_count(); ++i) {
        d.write_line("impl->m_child", i);
        if (const HVObjectSpecChild* child = impl->m_child.at(i)) child->dump(out, indent + 1);
    }
    for (int i = 0; i < inherit_count(); ++i) d.add("impl->m_inherit", impl->m_inherit[static_cast<size_t>(i)], i);
    d.add("impl->m_baseOnly", impl->m_baseOnly ? "1" : "0");
    d.add("impl->m_defunct", impl->m_defunct ? "1" : "0");
    d.add("impl->m_text", impl->m_text);
    d.add("impl->m_fileName", impl->m_fileName);
    d.add("impl->m_fileLine", std::to_string(impl->m_fileLine));
    d.write_line("Base Class");
    return HVDBObject::dump(out, indent + 1);
}
