// Working out a record's values: references resolved, expressions evaluated,
// auto-numbers handed out.
#include "LibDatabase/db/hvdbvalueexpander.h"

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/formattext.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvdbobjectlater.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/hvdbtextplan.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"
#include "LibDatabase/db/hvvariable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Changes an evaluation makes outside the variable it expands (an auto-number
// handed out, a copied value filled): a record whose evaluation made one must
// be evaluated again by every pass, as it would give something new.
thread_local int t_sideEffects = 0;

// How deep values are being worked out within one another on this thread: a
// value a reference reaches is worked out inside the expansion that reached it.
thread_local int t_valueDepth = 0;

// One level of that depth, while it lasts.
class ValueLevel {
public:
    ValueLevel() { ++t_valueDepth; }
    ~ValueLevel() { --t_valueDepth; }
    ValueLevel(const ValueLevel&) = delete;
    ValueLevel& operator=(const ValueLevel&) = delete;
};

void mix_into(std::size_t& hash, std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
}

// Where mark next stands in text from pos, as std::string::find answers: its
// first character found by memchr, the rest compared in place, without the
// library's out-of-line call and compare (the values searched are short).
std::size_t find_mark(const std::string& text, const std::string& mark, std::size_t pos) {
    const std::size_t length = mark.size();
    if (length == 0 || pos > text.size() || text.size() - pos < length) return text.find(mark, pos);
    const char* const data = text.data();
    const char* const last = data + text.size() - length;
    for (const char* at = data + pos; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, mark[0], static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr) break;
        if (std::equal(mark.begin() + 1, mark.end(), at + 1)) return static_cast<std::size_t>(at - data);
    }
    return std::string::npos;
}

// Whether the text begins with the mark's first character, as comparing the
// text's first character with the mark answers.
bool first_is(const std::string& text, const std::string& mark) {
    return mark.size() == 1 ? !text.empty() && text[0] == mark[0] : text.compare(0, 1, mark) == 0;
}

void change_case(std::string& text, char modifier) {
    const bool lower = modifier == 'L' || modifier == 'l';
    const bool upper = modifier == 'U' || modifier == 'u';
    for (char& c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (lower) c = static_cast<char>(std::tolower(byte));
        if (upper) c = static_cast<char>(std::toupper(byte));
    }
}

// The number that starts the text plus step, zero-padded to width; the
// number's own text when the sum leaves the numbers it can be read as. A file
// may hold any digits: a number that large is kept as it is.
std::string counted_on(const char* number, std::size_t length, int width, int step) {
    errno = 0;
    const long long value = std::strtoll(number, nullptr, 10);
    long long sum = 0;
    if (errno == ERANGE || __builtin_add_overflow(value, step, &sum)) return std::string(number, length);
    std::string text;
    format_text(text, "%0*lld", width, sum);
    return text;
}

// Replaces the first '#' followed by digits with the number plus step, as many
// digits wide; false when the text holds no such marker or that marker ended it.
bool advance_first_marker(std::string& text, int step) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '#' || !std::isdigit(static_cast<unsigned char>(text[i + 1]))) continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        const bool atEnd = end == text.size();
        const std::size_t digits = end - i - 1;
        text.replace(i, end - i, counted_on(text.c_str() + i + 1, digits, static_cast<int>(digits), step));
        return !atEnd;
    }
    return false;
}

// The system values a fit gathers for the variables it leaves for later, and
// where each ends.
struct LaterTexts {
    std::string values;
    std::vector<std::uint32_t> ends;
};

// Those of this thread, emptied. Not inline: the caller holds the address it
// answers, where the thread's own would be looked up again at every use.
[[gnu::noinline]] LaterTexts& empty_later_texts() {
    static thread_local LaterTexts t_texts;
    t_texts.values.clear();
    t_texts.ends.clear();
    return t_texts;
}

// Shares of definitions' records counted for a record, let go unless kept.
class HeldShares {
public:
    explicit HeldShares(const HVVarSpec::Records& records) : m_records(&records) {}
    ~HeldShares() {
        if (m_records != nullptr) m_records->drop_shares();
    }
    HeldShares(const HeldShares&) = delete;
    HeldShares& operator=(const HeldShares&) = delete;
    void keep() { m_records = nullptr; }

private:
    const HVVarSpec::Records* m_records;
};

// The record levels parents up, or null when one is missing.
HVDBObject* ancestor(HVDBObject& record, int levels) {
    HVDBObject* found = &record;
    for (int i = 0; i < levels && found != nullptr; ++i) found = found->parent();
    return found;
}

}  // namespace

// ---------------------------------------------------------------------------
// Evaluation

// Inline: the evaluation asks it up to three times a variable.
inline bool HVDBValueExpander::is_provided(const HVVariable& variable) const {
    return m_record.provides_variable(variable.tag());
}

void HVDBValueExpander::use_keys_of(const HVObjectSpec* spec) {
    const HVSystemKeys* keys = m_record.system_keys();
    m_classKeys = spec != nullptr ? keys : nullptr;
    m_keys = m_classKeys != nullptr ? spec->system_key_plan(*keys) : nullptr;
}

std::string HVDBValueExpander::system_value(const HVVarSpec& variable, int index) const {
    const HVSystemKeys::Resolved* resolved = m_keys != nullptr ? m_keys->find(index, variable.tag()) : nullptr;
    if (resolved == nullptr) return m_record.system_value_of(variable.tag());
    if (resolved->emptyText) return std::string();
    return m_record.system_value_at(resolved->key, resolved->name, resolved->assoc);
}

std::size_t HVDBValueExpander::variables_fingerprint() const {
    const HVPtrArray<HVVariable>& list = m_record.own_variables();
    std::size_t hash = static_cast<std::size_t>(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const HVVariable* variable = list.at(i);
        if (variable == nullptr) continue;
        mix_into(hash, variable->fingerprint());
        mix_into(hash, reinterpret_cast<std::uintptr_t>(variable));
    }
    return hash;
}

HVDBValueExpander::EvaluationStart HVDBValueExpander::begin_evaluation() {
    HVDatabase* database = m_record.database();
    // Whether the values changed matters only to the records that read them;
    // with none, the change is told without looking (telling nobody).
    const bool read = database != nullptr && database->changes()->note_evaluating(&m_record);
    m_record.reads_ancestors() = false;
    const HVScriptValuePass* pass = HVScriptValuePass::current();
    return {read, read ? variables_fingerprint() : 0, t_sideEffects, pass != nullptr ? pass->shortfalls() : 0};
}

int HVDBValueExpander::finish_evaluation(const EvaluationStart& start) {
    m_record.variables_updated();
    HVScriptValuePass* pass = HVScriptValuePass::current();
    if (pass != nullptr && pass->shortfalls() != start.shortfalls) pass->not_computed(m_record.id());
    HVDatabase* database = m_record.database();
    if (database != nullptr)
        database->changes()->note_evaluated(&m_record, !start.read || variables_fingerprint() != start.before,
                                 m_record.reads_ancestors(), t_sideEffects != start.sideEffects);
    return HVErrC_ok;
}

int HVDBValueExpander::evaluate_settled() {
    return finish_evaluation(begin_evaluation());
}

int HVDBValueExpander::evaluate_handed(const std::vector<unsigned char>& kinds, const HVPtrArray<HVVariable>& settled) {
    const HVScriptValuePass values(m_record.database());
    const EvaluationStart start = begin_evaluation();
    const int count = std::min(settled.size(), static_cast<int>(kinds.size()));
    for (int i = 0; i < count; ++i) {
        const unsigned kind = kinds[static_cast<std::size_t>(i)];
        if ((kind & HVVarSpec::kSysValueBit) == 0 || (kind & HVVarSpec::kPromptBit) != 0) continue;
        const HVVariable& variable = *settled.at(i);
        m_record.on_variable_set(variable.tag(), variable.value());
    }
    return finish_evaluation(start);
}

// Expands the variable and notes whether the record now reads its ancestors.
inline int HVDBValueExpander::expand_tracked(HVVariable& variable, const HVDBTextPlan* plan) {
    bool& readsAncestors = m_record.reads_ancestors();
    const bool readBefore = readsAncestors;
    readsAncestors = false;
    const int status = plan != nullptr ? expand_planned(variable, *plan) : expand_variable(variable);
    // A typed value that settled is kept from now on: what it read of the
    // ancestors (an auto-number, say) no longer ties it to them.
    const bool kept = variable.is_initialised() && !variable.is_derived();
    readsAncestors = readBefore || (readsAncestors && !kept);
    return status;
}

// One variable's turn in an expansion pass; HVErrC_okFinished when it settled,
// and a settled system value is handed to the record. The kind bits are the
// spec's, or kKindUnknown to ask the variable; a plan, when given, is that of
// the variable's value.
inline int HVDBValueExpander::settle_variable(HVVariable& variable, int kind, const HVDBTextPlan* plan) {
    // An empty value, the usual one, holds no reference or expression: it
    // settles as it is and reads nothing.
    if (variable.value().empty()) {
        variable.set_value(HVDBText_Empty, true);
    } else {
        const int status = expand_tracked(variable, plan);
        if (status != HVErrC_okFinished) return status;
        kind = kKindUnknown;
    }
    const bool sysValue = kind == kKindUnknown ? variable.is_sys_value() : (kind & HVVarSpec::kSysValueBit) != 0;
    if (sysValue) m_record.on_variable_set(variable.tag(), variable.value());
    return HVErrC_okFinished;
}

int HVDBValueExpander::evaluate_variables() {
    return evaluate_planned(nullptr);
}

int HVDBValueExpander::evaluate_planned(const std::vector<HVDBTextPlan>* plans) {
    const HVScriptValuePass values(m_record.database());
    const EvaluationStart start = begin_evaluation();
    HVPtrArray<HVVariable>& list = m_record.own_variables();
    for (int i = 0; i < list.size(); ++i) {
        HVVariable* variable = list.at(i);
        if (variable == nullptr) continue;
        const bool stays = (variable->is_initialised() && !variable->is_derived()) ||
                           is_provided(*variable);
        if (!stays)
            variable->reset_to_default();
        else if (variable->is_sys_value())
            variable->set_value(system_value(*variable, i), variable->is_initialised());
    }
    return settle_variables(start, 0, 0, false, plans);
}

// The expansion passes, then the hand-over of the unsettled system values. The
// given pass goes on from the variable at from (those before had their turn in
// it, and settled tells whether one of them settled). A variable whose value is
// the text of the plan at its place is expanded by that plan.
int HVDBValueExpander::settle_variables(const EvaluationStart& start, int pass, int from, bool settled,
                                        const std::vector<HVDBTextPlan>* plans) {
    HVPtrArray<HVVariable>& list = m_record.own_variables();
    const int planned = plans != nullptr ? static_cast<int>(plans->size()) : 0;
    // Each pass settles at least one variable or ends the loop; the cap guards
    // against a subclass that unsettles variables while they are handed over.
    for (; pass <= list.size(); ++pass, from = 0, settled = false) {
        for (int i = from; i < list.size(); ++i) {
            HVVariable* variable = list.at(i);
            if (variable == nullptr || variable->is_initialised() || variable->is_prompt() ||
                is_provided(*variable))
                continue;
            const HVDBTextPlan* plan = i < planned ? &(*plans)[static_cast<std::size_t>(i)] : nullptr;
            const int status = settle_variable(*variable, kKindUnknown,
                                               plan != nullptr && plan->fits(variable->value()) ? plan : nullptr);
            if (status == HVErrC_okFinished)
                settled = true;
            else if (is_error(status))
                return trace_error(HV_LOCATION);
        }
        if (!settled) break;
    }
    for (int i = 0; i < list.size(); ++i) {
        HVVariable* variable = list.at(i);
        if (variable != nullptr && !variable->is_initialised() && variable->is_sys_value() &&
            !variable->is_prompt() && !is_provided(*variable))
            m_record.on_variable_set(variable->tag(), variable->value());
    }
    return finish_evaluation(start);
}

// The general evaluation's steps with the spec's knowledge. A value the record
// keeps, or one left unsettled by the first pass, leaves the rest to the
// general passes.
int HVDBValueExpander::evaluate_fresh(const std::vector<unsigned char>& kinds) {
    const HVScriptValuePass values(m_record.database());
    const EvaluationStart start = begin_evaluation();
    // The kinds describe the list as it was made, one variable per definition.
    HVPtrArray<HVVariable>& list = m_record.own_variables();
    bool kept = false;
    for (int i = 0; i < list.size(); ++i) {
        HVVariable& variable = *list.at(i);
        const unsigned kind = kinds[static_cast<std::size_t>(i)];
        if (is_provided(variable)) {
            kept = true;
            if ((kind & HVVarSpec::kSysValueBit) != 0)
                variable.set_value(system_value(variable, i), variable.is_initialised());
        } else if ((kind & HVObjectSpec::FreshPlan::kEmptyText) == 0) {
            // An empty definition text is the value the variable was made with.
            variable.reset_to_default();
        }
    }
    if (kept) return settle_variables(start, 0, 0, false);
    return settle_described(start, kinds);
}

// The general evaluation's steps for a record read from a file, whose
// variables were all just made from a plain spec the kinds describe: each
// settled but the derived ones, and none holding a value yet.
int HVDBValueExpander::evaluate_loaded(const std::vector<unsigned char>& kinds) {
    const HVScriptValuePass values(m_record.database());
    return settle_loaded(begin_evaluation(), kinds);
}

// The record's block of values kept for later. The plan's texts, and those
// the class's keys give from the record's fields, are taken when the variables
// are made; a class whose hooks answer by name has its values gathered now, in
// a text kept on the thread.
std::unique_ptr<HVDBObjectLater> HVDBValueExpander::make_later(
    const std::shared_ptr<const HVObjectSpec::LaterPlan>& plan) const {
    if (plan->keys == nullptr && !m_record.has_variable_hooks())
        return HVDBObjectLater::make_waiting(plan, HVDBObjectLater::Texts::Plans);
    if (m_classKeys != nullptr && plan->resolvedTexts.size() == plan->texts.size())
        return HVDBObjectLater::make_waiting(plan, HVDBObjectLater::Texts::Records);
    LaterTexts& texts = empty_later_texts();
    for (const HVObjectSpec::LaterPlan::Text& place : plan->texts) {
        if (place.resolved != nullptr)
            m_record.append_system_value_at(place.resolved->key, place.resolved->name, place.resolved->assoc,
                                            texts.values);
        else
            texts.values.append(m_record.system_value_of(plan->records.record(place.index).m_tag));
        texts.ends.push_back(static_cast<std::uint32_t>(texts.values.size()));
    }
    return HVDBObjectLater::make(plan, texts.values, texts.ends);
}

// The same for a record whose variables are not made yet: when no record
// reads them, only the derived ones are made and worked out, as the steps
// above work them out, and the others are left to be made when first asked
// for, with their values taken now.
int HVDBValueExpander::evaluate_loaded_later(const HVObjectSpec& spec) {
    const HVScriptValuePass values(m_record.database());
    EvaluationStart start = begin_evaluation();
    if (start.read) {
        // The readers compare the values with those the variables start with.
        m_record.add_fitted_run(spec, true);
        start.before = variables_fingerprint();
        return settle_loaded(start, spec.fresh_plan().kinds);
    }
    const std::shared_ptr<const HVObjectSpec::LaterPlan> plan = spec.take_later_plan(m_keys);
    // The shares counted for the record go back unless it keeps them.
    HeldShares held(plan->records);
    std::unique_ptr<HVDBObjectLater> later = make_later(plan);
    held.keep();
    const std::vector<unsigned char>& laterKinds = plan->kinds;
    const std::vector<std::size_t>& derived = plan->derived;
    for (std::size_t d = 0; d < derived.size(); ++d) {
        const std::size_t i = derived[d];
        later->derived(d) = std::make_unique<HVVariable>(*spec.var_spec_at(static_cast<int>(i)), false);
        HVVariable& variable = *later->derived(d);
        if (!is_provided(variable))
            variable.reset_to_default();
        else if ((laterKinds[i] & HVVarSpec::kSysValueBit) != 0)
            variable.set_value(system_value(variable, static_cast<int>(i)), false);
    }
    // The first expansion pass, over the derived variables alone: the others
    // are settled.
    bool settled = false;
    bool open = false;
    // Asked once a turn: telling an error from a finished value looks up its severity.
    bool failed = false;
    const std::vector<HVDBTextPlan>& textPlans = *plan->textPlans;
    for (std::size_t d = 0; d < derived.size() && !failed; ++d) {
        HVVariable& variable = *later->derived(d);
        const unsigned kind = laterKinds[derived[d]];
        if (variable.is_initialised() || (kind & HVVarSpec::kPromptBit) != 0) continue;
        const HVDBTextPlan& textPlan = textPlans[derived[d]];
        const HVDBTextPlan* fitting = textPlan.fits(variable.value()) ? &textPlan : nullptr;
        const int status = is_provided(variable) ? HVErrC_okNotFinished : settle_variable(variable, kind, fitting);
        failed = is_error(status);
        settled = settled || status == HVErrC_okFinished;
        open = open || (!failed && status != HVErrC_okFinished);
    }
    for (std::size_t d = 0; d < derived.size() && !open; ++d)
        open = !later->derived(d)->is_initialised() && (laterKinds[derived[d]] & HVVarSpec::kPromptBit) == 0;
    // Plain derived texts (none made above) settle as they stand, and the
    // class provides no variable here: the system values among them are
    // handed over as their settling hands them.
    for (const std::size_t i : plan->handed)
        m_record.on_variable_set(plan->records.record(i).m_tag, textPlans[i].text());
    m_record.make_variables_later(std::move(later));
    if (failed) {
        m_record.own_variables();
        return trace_error(HV_LOCATION);
    }
    return open ? settle_variables(start, 0, static_cast<int>(laterKinds.size()), settled) : finish_evaluation(start);
}

int HVDBValueExpander::settle_loaded(const EvaluationStart& start, const std::vector<unsigned char>& kinds) {
    HVPtrArray<HVVariable>& list = m_record.own_variables();
    const int described = std::min(list.size(), static_cast<int>(kinds.size()));
    for (int i = 0; i < described; ++i) {
        HVVariable& variable = *list.at(i);
        const unsigned kind = kinds[static_cast<std::size_t>(i)];
        const bool sysValue = (kind & HVVarSpec::kSysValueBit) != 0;
        if ((kind & HVVarSpec::kDerivedBit) == 0) {
            if (sysValue) variable.set_value(system_value(variable, i), true);
        } else if (!is_provided(variable)) {
            variable.reset_to_default();
        } else if (sysValue) {
            variable.set_value(system_value(variable, i), false);
        }
    }
    return settle_described(start, kinds);
}

// The first expansion pass over a list the kinds describe, then the general
// passes only for what it left open.
int HVDBValueExpander::settle_described(const EvaluationStart& start, const std::vector<unsigned char>& kinds) {
    HVPtrArray<HVVariable>& list = m_record.own_variables();
    const int described = static_cast<int>(kinds.size());
    if (list.size() != described) return settle_variables(start, 0, 0, false);
    bool settled = false;
    bool open = false;
    for (int i = 0; i < list.size(); ++i) {
        HVVariable& variable = *list.at(i);
        const unsigned kind = kinds[static_cast<std::size_t>(i)];
        if (variable.is_initialised() || (kind & HVVarSpec::kPromptBit) != 0) continue;
        const int status = is_provided(variable) ? HVErrC_okNotFinished : settle_variable(variable, kind);
        if (status == HVErrC_okFinished)
            settled = true;
        else if (is_error(status))
            return trace_error(HV_LOCATION);
        else
            open = true;
        // A class that changed the list while taking a value leaves the rest of
        // this pass and the next to the general passes.
        if (list.size() != described) return settle_variables(start, 0, i + 1, settled);
    }
    // With every variable settled or waiting for its answer, a second pass and
    // the hand-over would find nothing to do.
    for (int i = 0; i < list.size() && !open; ++i)
        open = !list.at(i)->is_initialised() && (kinds[static_cast<std::size_t>(i)] & HVVarSpec::kPromptBit) == 0;
    return open ? settle_variables(start, 0, list.size(), settled) : finish_evaluation(start);
}

// ---------------------------------------------------------------------------
// Expansion

int HVDBValueExpander::expand_variable(HVVariable& variable) {
    // An empty value holds no reference or expression: it settles as it is.
    if (variable.value().empty()) {
        variable.set_value(HVDBText_Empty, true);
        return HVErrC_okFinished;
    }
    std::string text = variable.value();
    const bool advanceAuto = !variable.is_derived() && !variable.is_initialised();
    const int status = expand_text(text, advanceAuto, &variable.script_cache());
    if (is_error(status)) return trace_error(HV_LOCATION);
    variable.set_value(text, status == HVErrC_okFinished);
    return status;
}

// Expands a copy of the value as expand_variable does, the plan standing for
// the search of its marks.
int HVDBValueExpander::expand_planned(HVVariable& variable, const HVDBTextPlan& plan) {
    int status;
    if (plan.shape() == HVDBTextPlan::Shape::Expression) {
        const std::string& value = variable.script_cache().expand_one(variable.value(), status, plan.known_value());
        variable.set_value(value, status == HVErrC_okFinished);
        return status;
    }
    const bool advanceAuto = !variable.is_derived() && !variable.is_initialised();
    std::string text;
    status = expand_planned_references(plan, advanceAuto, text, variable.script_cache());
    if (is_error(status)) return trace_error(HV_LOCATION);
    variable.set_value(std::move(text), status == HVErrC_okFinished);
    return status;
}

// The references of the plan's text in the general expansion's order. While
// each resolves to a plain text, the result holds no mark, so no expression
// is left to evaluate; a value with a mark in it leaves the rest to the
// general expansion, which goes on at that value.
int HVDBValueExpander::expand_planned_references(const HVDBTextPlan& plan, bool advanceAuto, std::string& text,
                                                 HVDBScriptCache& cache) {
    const std::string& source = plan.text();
    ReferenceScan scan;
    std::size_t from = 0;
    std::string value;
    for (const HVDBTextPlan::Reference& reference : plan.references()) {
        if (reference.start > from) text.append(source, from, reference.start - from);
        from = reference.end + 1;
        ++scan.steps;
        if (!referenced_text(reference.name, reference.modifier, reference.levels, advanceAuto, value)) {
            scan.finished = false;
            text.append(source, reference.start, from - reference.start);
            continue;
        }
        if (!HVDBTextPlan::is_plain(value)) {
            scan.pos = static_cast<int>(text.size());
            text.append(value).append(source, from, std::string::npos);
            return expand_rest(text, advanceAuto, &cache, scan);
        }
        text.append(value);
    }
    text.append(source, from, std::string::npos);
    return scan.finished ? HVErrC_okFinished : HVErrC_okNotFinished;
}

int HVDBValueExpander::expand_text(std::string& text, bool advanceAuto, HVDBScriptCache* cache) {
    return expand_rest(text, advanceAuto, cache, ReferenceScan());
}

// Inline, as referenced_text: the general expansion of every value goes through both.
inline int HVDBValueExpander::expand_rest(std::string& text, bool advanceAuto, HVDBScriptCache* cache,
                                          const ReferenceScan& scan) {
    const int status = expand_references(text, advanceAuto, scan);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (status != HVErrC_okFinished) return status;
    if (cache != nullptr) return cache->expand_expressions(text);
    HVDBScriptCache scratch;
    return scratch.expand_expressions(text);
}

inline bool HVDBValueExpander::referenced_text(const std::string& name, char modifier, int levels,
                                               bool advanceAuto, std::string& value) {
    HVDBObject* target = ancestor(m_record, levels);
    // A variable of the record's own list ties it to no ancestor; it is
    // what the search from the record would find first.
    HVVariable* own = levels == 0 ? m_record.find_variable(name, false) : nullptr;
    HVVariable* variable = own != nullptr   ? own
                           : target != nullptr ? target->find_variable(name, true)
                                               : nullptr;
    if (own == nullptr) m_record.reads_ancestors() = true;
    if (variable == nullptr || !variable->is_initialised()) return false;
    value = HVDBValueExpander(*target).text_of(*variable, name, advanceAuto);
    change_case(value, modifier);
    return true;
}

// A resolved reference is replaced and the search goes on at the same place, so
// references inside the value are resolved too; an unresolved one stays.
int HVDBValueExpander::expand_references(std::string& text, bool advanceAuto, ReferenceScan scan) {
    std::string name;
    std::string value;
    for (; scan.steps < kMaxReferenceSteps && scan.work < kMaxReferenceWork; ++scan.steps) {
        const int start = find_reference(text, scan.pos);
        if (start >= static_cast<int>(text.size())) break;
        // The search went this far, and a replacement moves the rest.
        scan.work += text.size() - static_cast<std::size_t>(scan.pos);
        char modifier = 0;
        int levels = 0;
        const int end = parse_reference(text, start, name, modifier, levels);
        if (!referenced_text(name, modifier, levels, advanceAuto, value)) {
            scan.finished = false;
            scan.pos = start + 1;
            continue;
        }
        scan.work += value.size();
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1),
                     value);
        scan.pos = start;
    }
    // A reference left when the steps or the work ran out is not resolved either.
    const bool ranOut = scan.steps == kMaxReferenceSteps || scan.work >= kMaxReferenceWork;
    if (ranOut && find_reference(text, scan.pos) < static_cast<int>(text.size())) scan.finished = false;
    return scan.finished ? HVErrC_okFinished : HVErrC_okNotFinished;
}

std::string HVDBValueExpander::variable_text(const std::string& name, bool searchParents, bool advanceAuto) {
    HVVariable* variable = m_record.find_variable(name, searchParents);
    if (variable == nullptr) return HVDBRef_Open + name + HVDBRef_Close;
    return text_of(*variable, name, advanceAuto);
}

std::string HVDBValueExpander::text_of(HVVariable& variable, const std::string& name, bool advanceAuto) {
    if (variable.is_auto() && advanceAuto && variable.is_cached()) {
        const std::string current = variable.value();
        const int width = static_cast<int>(current.size());
        variable.set_value(counted_on(current.c_str(), current.size(), width, 1), true);
        m_record.holder_of(&variable)->note_change(true);
        ++t_sideEffects;
        return current;
    }
    if (!variable.is_cached()) {
        if (variable.is_sys_value()) return m_record.system_value_of(name);
        // Deeper, the value is put in as it stands, to be expanded there, and
        // is worked out when it is read from nearer the top.
        if (t_valueDepth >= kMaxValueDepth) return variable.value();
        const ValueLevel level;
        variable.reset_to_default();
        // A typed value keeps its text while it is worked out: a reference
        // that reaches it meanwhile reads it as it stands, not again.
        if (!variable.is_cached()) variable.set_value(variable.value(), true);
        expand_variable(variable);
        m_record.holder_of(&variable)->note_change(true);
        ++t_sideEffects;
    }
    return variable.value();
}

void HVDBValueExpander::advance_numbers(int step) {
    evaluate_variables();
    std::vector<std::pair<std::string, std::string>> advanced;
    const HVPtrArray<HVVariable>& list = m_record.own_variables();
    for (int i = 0; i < list.size(); ++i) {
        const HVVariable* variable = list.at(i);
        if (variable == nullptr || variable->is_derived()) continue;
        std::string value = variable->value();
        for (int n = 0; n < kMaxNumberMarkers && advance_first_marker(value, step); ++n) {
        }
        advanced.emplace_back(variable->tag(), value);
    }
    for (const auto& entry : advanced) m_record.set_variable(entry.first, entry.second, false);
}

// ---------------------------------------------------------------------------
// Reference syntax

int HVDBValueExpander::find_reference(const std::string& text, int pos) {
    const std::size_t found = find_mark(text, HVDBRef_Open, static_cast<std::size_t>(pos));
    return static_cast<int>(found == std::string::npos ? text.size() : found);
}

int HVDBValueExpander::parse_reference(const std::string& text, int pos, std::string& name, char& modifier,
                                       int& levels) {
    const std::size_t begin = static_cast<std::size_t>(pos) + HVDBRef_Open.size();
    const std::size_t close = find_mark(text, HVDBRef_Close, begin);
    std::size_t end = close;
    if (close == std::string::npos) {
        name = begin < text.size() ? text.substr(begin) : std::string();
        end = text.empty() ? 0 : text.size() - 1;
    } else {
        name.assign(text, begin, close - begin);
    }
    levels = 0;
    for (;;) {
        if (name.size() >= 3 && first_is(name, HVDBRef_Modifier)) {
            modifier = name[1];
            name.erase(0, 2);
        } else if (first_is(name, HVDBRef_Parent)) {
            ++levels;
            name.erase(0, 1);
        } else {
            break;
        }
    }
    return static_cast<int>(end);
}

int HVDBValueExpander::parse_reference_name(const std::string& text, int pos, std::string& name) {
    char modifier = 0;
    int levels = 0;
    return parse_reference(text, pos, name, modifier, levels);
}
