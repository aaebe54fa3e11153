#ifndef HVFINANCEFIELDS_H
#define HVFINANCEFIELDS_H

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>

// Shared by the finance records' setters and stored forms.

// Whether a setter's new value differs from the stored one; a NaN on either
// side always does, so a NaN can be stored and replaced.
template <class V>
bool hv_finance_differs(const V& stored, const V& value) {
    return !(stored == value);
}
inline bool hv_finance_differs(double stored, double value) {
    return std::isnan(stored) || std::isnan(value) || stored != value;
}

// Stores the value and stamps the record, changed or not.
template <class V>
void hv_finance_assign_stamping(HVDBObject& record, V& member, const V& value, const std::string& location) {
    member = value;
    record.mark_modified(location, true);
}

// Stores the value and stamps the record, only when the value differs.
template <class V>
void hv_finance_assign(HVDBObject& record, V& member, const V& value, const std::string& location) {
    if (!hv_finance_differs(member, value)) return;
    member = value;
    record.mark_modified(location, true);
}

// The same, then the record's one-shot skip flag cleared whether or not it changed.
template <class V>
void hv_finance_assign_clearing_skip(HVDBObject& record, V& member, const V& value,
                                     const std::string& location) {
    hv_finance_assign(record, member, value, location);
    record.set_skip_next_mark(false);
}

// The status of a run of stored-form steps in which a lesser failure is traced
// and the later steps still run, while a severe one ends the run. The result
// is the severe status, else the first failing one.
class HVFinanceFieldRun {
public:
    // False when the run must stop.
    bool step(int status, const std::string& location) {
        if (!is_error(status)) return true;
        trace_error(location);
        if (!is_error(m_status) || is_severe_error(status)) m_status = status;
        return !is_severe_error(status);
    }
    int status() const { return m_status; }

private:
    int m_status = HVErrC_ok;
};

// The steps that read or write one field of a record under the caller's
// prefix: always written, and a missing key leaves the member as it was.
class HVFinanceFieldSteps {
public:
    HVFinanceFieldSteps(HVObject& record, std::istream* in, std::ostream* out, const std::string& prefix)
        : m_record(&record), m_in(in), m_out(out), m_prefix(&prefix) {}
    template <class V>
    std::function<int()> value(const char* key, V& member) const {
        return [steps = *this, key, field = &member] {
            return serialise_cal_value(*steps.m_record, steps.m_in, steps.m_out, *steps.m_prefix, key, *field);
        };
    }
    std::function<int()> text(const char* key, std::string& member) const {
        return [steps = *this, key, field = &member] {
            return steps.m_record->serialise_string(steps.m_in, steps.m_out, *steps.m_prefix, key, *field, false);
        };
    }

private:
    HVObject* m_record;
    std::istream* m_in;
    std::ostream* m_out;
    const std::string* m_prefix;
};

// An account's or budget's stored form: its own fields in order (a lesser
// failure traced and the later fields still read, a severe one ending the run),
// then the stored-record part under "D"; a file older than format 10 moves the
// record from its former container tag to the current one. Failures are traced
// with the record's location. Answers the severe status, else the first failing one.
int hv_finance_serialise_record(HVDBObject& record, std::istream* in, std::ostream* out, int version,
                                std::initializer_list<std::function<int()>> fields, const std::string& formerTag,
                                const std::string& tag, const std::string& location);

#endif
