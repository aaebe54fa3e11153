// The stored-form steps the finance records share, run as one status.
#include "LibVezaz/vezaz/finance/hvfinancefields.h"

#include "LibCore/error/hverrdetails.h"

namespace {
// Files before this version filed accounts under "A" and budgets under "B".
const int kContainerTagVersion = 10;
}  // namespace

int hv_finance_serialise_record(HVDBObject& record, std::istream* in, std::ostream* out, int version,
                                std::initializer_list<std::function<int()>> fields, const std::string& formerTag,
                                const std::string& tag, const std::string& location) {
    try {
        HVFinanceFieldRun run;
        for (const std::function<int()>& field : fields)
            if (!run.step(field(), location)) return run.status();
        if (!run.step(record.HVDBObject::serialise(in, out, "D", version), location)) return run.status();
        if (version < kContainerTagVersion && is_error(record.rename_container_tag(formerTag, tag)))
            return trace_error(location);
        return run.status();
    } catch (const HVErrDetails&) {
        rethrow_traced_error(location);
    }
}
