// Specs in the database: building each from its text with its inherited
// specs, the rebuild after a load, the questions the schema editor asks, and
// the value lists of references.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/csvtext.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvobjectspecchild.h"
#include "LibDatabase/db/hvdbparser.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/hvscriptvaluepass.h"
#include "LibDatabase/db/hvvariable.h"

#include <algorithm>

namespace {

// Inheritance is followed at most this deep, whatever the stored specs say.
const int kMaxInheritDepth = 256;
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

namespace {
// Joins the build pass under way, or starts one; the last user ends it.
class SpecPassUse {
public:
    explicit SpecPassUse(HVSpecBuildPass& pass) : m_pass(pass) { ++m_pass.users; }
    ~SpecPassUse() {
        if (--m_pass.users == 0) m_pass = HVSpecBuildPass();
    }
    SpecPassUse(const SpecPassUse&) = delete;
    SpecPassUse& operator=(const SpecPassUse&) = delete;

private:
    HVSpecBuildPass& m_pass;
};
}  // namespace

int HVDatabase::resolve_spec(HVObjectSpec* spec, int* errorLine) {
    SpecPassUse use(impl->m_specPass);
    HVSpecBuildPass& pass = impl->m_specPass;
    if (listed_spec(pass.built, spec)) return HVErrC_ok;
    if (pass.building.empty()) pass.cycleReported = false;
    if (static_cast<int>(pass.building.size()) >= kMaxInheritDepth)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "Spec Inheritance Error: %s inherits through more than %d specs.",
                                 spec->name().c_str(), kMaxInheritDepth);
    pass.building.push_back(spec);
    const int status = build_spec(spec, errorLine);
    pass.building.pop_back();
    if (!is_error(status)) pass.built.push_back(spec);
    return status;
}

int HVDatabase::build_spec(HVObjectSpec* spec, int* errorLine) {
    HVSpecBuildPass& pass = impl->m_specPass;
    if (is_error(spec->clear_definitions()) || is_error(add_standard_variables(spec)) ||
        is_error(spec->parse(errorLine)))
        return trace_error(HV_LOCATION);
    for (int i = 0; i < spec->inherit_count(); ++i) {
        const std::string name = spec->inherit_at(i);
        HVObjectSpec* base = find_spec_by_name(name);
        if (base == nullptr)
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "Spec Inheritance Error: %s Could not find inherited spec name %s.",
                                     spec->name().c_str(), name.c_str());
        if (listed_spec(pass.building, base)) {
            pass.cycleReported = true;
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "Spec Inheritance Error: %s inherits itself through %s.", base->name().c_str(),
                                     spec->name().c_str());
        }
        const int status = resolve_spec(base, nullptr);
        if (is_severe_error(status)) return status;
        if (is_error(status)) {
            // A cycle's own message names it; any other failure of a base is
            // told as the failure of its heir.
            if (pass.cycleReported) return trace_error(HV_LOCATION);
            HVError::instance()->pop_detail();
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "Spec Error: %s Error in inherited spec %s.",
                                     spec->name().c_str(), base->name().c_str());
        }
        if (is_error(spec->merge_inherited(*base))) return trace_error(HV_LOCATION);
    }
    return bind_child_specs(spec, errorLine);
}

int HVDatabase::bind_child_specs(HVObjectSpec* spec, int* errorLine) {
    for (int i = 0; i < spec->child_count(); ++i) {
        HVObjectSpecChild* child = spec->child_at(i);
        const HVObjectSpec* childSpec = find_spec_by_name(child->spec_name());
        const HVObjectSpec* defaultSpec =
            child->default_spec_name().empty() ? childSpec : find_spec_by_name(child->default_spec_name());
        if (childSpec == nullptr) child->set_spec_id(-1);
        if (childSpec == nullptr || defaultSpec == nullptr) {
            if (errorLine != nullptr) *errorLine = child->line_no();
            const bool missingChild = childSpec == nullptr;
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     missingChild ? "Child Spec Error: %s:%d Could not find child spec name %s."
                                                  : "Child Default Spec Error: %s:%d Could not find child spec name %s.",
                                     spec->name().c_str(), child->line_no(),
                                     missingChild ? child->spec_name().c_str() : child->default_spec_name().c_str());
        }
        child->set_spec_id(childSpec->id());
        child->set_default_spec_id(defaultSpec->id());
    }
    return HVErrC_ok;
}

bool HVDatabase::listed_spec(const std::vector<const HVObjectSpec*>& list, const HVObjectSpec* spec) {
    return std::find(list.begin(), list.end(), spec) != list.end();
}

// With keepGoing a faulty spec or query that is not severe stays traced only.
int HVDatabase::resolve_all_specs(bool keepGoing) {
    const int status = check_specs(keepGoing);
    return keepGoing && !is_severe_error(status) ? HVErrC_ok : status;
}

int HVDatabase::parse_all_queries(bool keepGoing) {
    const int status = check_queries(keepGoing);
    return keepGoing && !is_severe_error(status) ? HVErrC_ok : status;
}

int HVDatabase::check_specs(bool keepGoing) {
    SpecPassUse use(impl->m_specPass);
    int found = HVErrC_ok;
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const int status = resolve_spec(impl->m_objectSpec.at(i), nullptr);
        if (!is_error(status)) continue;
        found = trace_error(HV_LOCATION);
        if (!keepGoing || is_severe_error(status)) break;
    }
    return found;
}

int HVDatabase::check_queries(bool keepGoing) {
    int found = HVErrC_ok;
    for (int i = 0; i < impl->m_query.size(); ++i) {
        const int status = impl->m_query.at(i)->parse(false, nullptr);
        if (!is_error(status)) continue;
        found = trace_error(HV_LOCATION);
        if (!keepGoing || is_severe_error(status)) break;
    }
    return found;
}

int HVDatabase::after_load(bool keepGoing) {
    // The records' values, and what the start-up scripts make of them, have
    // one time budget.
    const HVScriptValuePass values(this);
    if (is_error(resolve_when_reshaped()) || is_error(resolve_all_specs(keepGoing)) || is_error(reapply_specs()) ||
        is_error(parse_all_queries(keepGoing)))
        return trace_error(HV_LOCATION);
    try {
        if (is_error(run_script_event_all(HVDBEvent_Startup))) trace_error(HV_LOCATION);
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

bool HVDatabase::spec_inherits(int baseId, int specId) const {
    if (baseId == specId) return true;
    const HVObjectSpec* base = find_object_spec(baseId);
    const HVObjectSpec* spec = find_object_spec(specId);
    if (base == nullptr || spec == nullptr) return false;
    for (int i = 0; i < spec->inherit_count(); ++i)
        if (spec->inherit_at(i) == base->name()) return true;
    return false;
}

bool HVDatabase::spec_in_use(int specId) const {
    for (int i = impl->m_object.array().size() - 1; i >= 0; --i)
        if (impl->m_object.array().at(i)->spec_id() == specId) return true;
    return spec_id() == specId;
}

bool HVDatabase::specs_referring_to(const std::string& name, std::string& names) const {
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const HVObjectSpec* spec = impl->m_objectSpec.at(i);
        if (spec->name() != name && spec->refers_to(name)) append_with_comma(names, spec->name());
    }
    return !names.empty();
}

int HVDatabase::rename_spec_references(const std::string& oldName, const std::string& newName) {
    for (int i = 0; i < impl->m_objectSpec.size(); ++i)
        if (is_error(impl->m_objectSpec.at(i)->rename_references(oldName, newName))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::define_spec_text(const std::string& name, const std::string& text, bool replace) {
    HVObjectSpec* spec = find_spec_by_name(name);
    if (spec == nullptr) {
        HVObjectSpec* made = new HVObjectSpec(name);
        HVNewRecordGuard guard(*this, made);
        made->set_text(text);
        if (is_error(add_objectspec(made))) return trace_error(HV_LOCATION);
    } else if (replace) {
        spec->set_text(text);
    } else if (spec->text() != text) {
        spec->set_text(spec->text() + "\n" + text);
    }
    if (is_error(resolve_all_specs(true))) return trace_error(HV_LOCATION);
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
        const HVObjectSpec* spec = find_spec_by_name(specName);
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
