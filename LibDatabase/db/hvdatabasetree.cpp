// The evaluation of every record, and the maintenance operations that merge
// records and define spec texts.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"

int HVDatabase::evaluate_all(int underId, bool notify) {
    const HVScriptValuePass values(this);
    // Only the records whose evaluation could give something new are visited.
    if (is_error(impl->m_evaluation.run(*this, impl->m_object, underId))) return trace_error(HV_LOCATION);
    if (notify && is_error(update(2))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::merge_object(int toId, int fromId) {
    HVDBObject* to = find_object(toId);
    HVDBObject* from = find_object(fromId);
    const char* missing = to == nullptr ? "Assertion Failed: to != nullptr"
                                        : from == nullptr ? "Assertion Failed: from != nullptr" : nullptr;
    if (missing != nullptr) {
        // The warning's severity with the code of the missing record.
        const int reported = report_warning(HVErrC_Assert, HV_LOCATION, "%s", missing);
        return reported - HVErrC_Assert + HVErrC_ObjectIdNotFound;
    }
    to->copy_variables_from(*from, false, false, false);
    if (is_error(tree()->replace_id_everywhere(fromId, toId)) || is_error(replace_id(fromId, toId)) ||
        is_error(delete_object(fromId, "Merged object")))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::define_spec_text(const std::string& name, const std::string& text, bool replace) {
    return impl->m_definitions.define_spec_text(name, text, replace);
}
