// Specs in the database: the rebuild after a load and the value lists of
// references; the spec table finds and relates specs, and building specs from
// their texts and definitions files is the definitions part's.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/spec/hvdbparser.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"

#include <algorithm>

namespace {

const char* const kSystemSpec = "SYSTEM";

bool listed(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The trimmed value of the record's own variable of that tag, appended to
// the list when it is not empty and not there yet. A deleted record offers
// nothing: its values are no longer choices.
void collect_value(const HVDBObject& record, const std::string& tag, std::vector<std::string>& out) {
    if (record.state() == 'D') return;
    const HVVariable* variable = record.find_variable(tag, false);
    if (variable == nullptr) return;
    std::string value = variable->value();
    tidy_whitespace(value, false, false, true, true);
    if (!value.empty() && !listed(out, value)) out.push_back(value);
}

// The specs whose records a reference to spec draws on: spec itself and the
// specs naming it as a base themselves; a spec that has it only through
// another base is not one of them.
std::vector<int> reference_sources(const HVDBContainer<HVObjectSpec>& specs, const HVObjectSpec& spec) {
    std::vector<int> ids{spec.id()};
    for (int i = 0; i < specs.size(); ++i) {
        const HVObjectSpec* each = specs.at(i);
        if (each != &spec && each->names_base(spec.name())) ids.push_back(each->id());
    }
    return ids;
}

}  // namespace

int HVDatabase::after_load(bool keepGoing) {
    // The records' values, and what the start-up scripts make of them, have
    // one time budget.
    const HVScriptValuePass values(this);
    // The records fitted on the way take their shares of their specs'
    // definitions' records at once, a count per plan.
    const HVVarSpec::Records::Takes takes;
    if (is_error(tree()->resolve_when_reshaped()) || is_error(impl->m_definitions.resolve_all_specs(keepGoing)) ||
        is_error(reapply_specs()) || is_error(impl->m_definitions.parse_all_queries(keepGoing)))
        return trace_error(HV_LOCATION);
    try {
        if (is_error(scripts()->run_script_event_all(HVDBEvent_Startup))) trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        // A start-up script that fails does not keep the database from opening.
        trace_error(HV_LOCATION);
    }
    const int required = update_feature_count(impl->m_featureCount);
    if (required != impl->m_featureCount) {
        impl->m_featureCount = required;
        mark_modified(HV_LOCATION, true);
    }
    return HVErrC_ok;
}

int HVDatabase::collect_reference(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    HVDBParser tokens;
    if (is_error(tokens.tokenise(text))) return trace_error(HV_LOCATION);
    std::string specName;
    std::string variable;
    const bool wellFormed = tokens.take_text("${") && !tokens.pop_front(specName).empty() && tokens.take_text("}") &&
                            tokens.take_text("$<") && !tokens.pop_front(variable).empty() && tokens.take_text(">");
    if (!wellFormed) {
        out.push_back("ERROR: REFERENCE should be followed by \"${SPEC} $<VARIABLE>\"");
        return HVErrC_ok;
    }
    if (specName == kSystemSpec) {
        if (is_error(reference_choices(variable, out))) return trace_error(HV_LOCATION);
    } else {
        const HVObjectSpec* spec = specs()->find_spec_by_name(specName);
        if (spec == nullptr) {
            out.push_back("Cannot find spec " + specName);
            return HVErrC_ok;
        }
        const std::vector<int> sources = reference_sources(impl->m_objectSpec, *spec);
        for (int i = 0; i < object_slot_count(); ++i) {
            const HVDBObject* record = object_at(i);
            if (std::find(sources.begin(), sources.end(), record->spec_id()) != sources.end())
                collect_value(*record, variable, out);
        }
    }
    std::sort(out.begin(), out.end());
    return HVErrC_ok;
}

int HVDatabase::collect_variable_values(const std::string& tag, std::vector<std::string>& out) const {
    out.clear();
    for (int i = 0; i < object_slot_count(); ++i) collect_value(*object_at(i), tag, out);
    return HVErrC_ok;
}
