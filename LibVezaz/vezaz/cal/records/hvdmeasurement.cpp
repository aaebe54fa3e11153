// A measurement record: its target and value, and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <ostream>

namespace {
// From this format version a measurement is an entry; before it, a plain record.
const int kEntryVersion = 10;
// Version 0 spells its field names out, as "targetId" for "i" and "value" for "v".
const int kShortKeysVersion = 1;
}  // namespace

// The initial -1 stands for no target, so set_target_id() or a read has to supply one.
HVDMeasurement::HVDMeasurement() : m_targetId(-1), m_value(0.0) { register_class(); }

// The base class copies its own part first. The members here start from their defaults and are
// then taken from the other measurement, along with m_time, which belongs to the base class.
HVDMeasurement::HVDMeasurement(const HVDMeasurement& other) : HVDEntry(other), m_targetId(-1), m_value(0.0) {
    register_class();
    if (this == &other) return;
    m_targetId = other.m_targetId;
    m_value = other.m_value;
    m_time = other.m_time;
}

HVDMeasurement::~HVDMeasurement() = default;

int HVDMeasurement::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDMeasurement>(out, source, "HVDMeasurement");
}

// The older name first: the name registered last is the one written.
void HVDMeasurement::register_class() {
    HVObject::register_class("Measurement", &HVDMeasurement::create);
    HVObject::register_class("HVDMeasurement", &HVDMeasurement::create);
}

// The base class goes first, and its failure leaves the target id as it was. The new id is written
// directly rather than through set_target_id(), so this line sets no modified mark.
int HVDMeasurement::replace_id(int oldId, int newId) {
    if (is_error(HVDEntry::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    if (m_targetId == oldId) m_targetId = newId;
    return HVErrC_ok;
}

bool HVDMeasurement::uses_specs() const { return false; }

char HVDMeasurement::kind() const { return 'M'; }

// Equal times give 0 in both directions, so neither entry counts as the later one. Both pointers
// must be non-null.
int HVDMeasurement::time_after(const HVDEntry* a, const HVDEntry* b) { return a->time() > b->time() ? 1 : 0; }

void HVDMeasurement::set_target_id(int targetId) {
    m_targetId = targetId;
    mark_modified(HV_LOCATION, true);
}

void HVDMeasurement::set_value(double value) {
    // The comparison is exact: setting 70.0 over 70.0 returns without a mark, while 70.1 over 70.0
    // is stored and marked.
    if (value == m_value) return;
    m_value = value;
    mark_modified(HV_LOCATION, true);
}

std::ostream& HVDMeasurement::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Measurement", &out, indent);
        d.add("m_targetId", dump_text(m_targetId));
        d.add("m_value", dump_text(m_value));
        d.write_line("m_time");
        // The dump shows the orig slot, the same one the older record form reads and writes.
        m_time.orig.dump(out, indent + 1);
        d.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

int HVDMeasurement::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // Version 9 takes the record form, version 10 the entry form. They differ in the base
        // class block: the record form stores an HVDBObject block, the entry form an HVDEntry
        // block.
        if (version < kEntryVersion) {
            if (is_error(serialise_record_form(in, out, prefix, version))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        }
        // No time is handled here: in this form it is left to HVDEntry, and the keys are short
        // without a check because every version from 10 on uses them.
        if (is_error(serialise_cal_value(*this, in, out, prefix, "i", m_targetId)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "v", m_value)) ||
            is_error(HVDEntry::serialise(in, out, "D", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Older files kept a time of their own and filed measurements under "E".
int HVDMeasurement::serialise_record_form(std::istream* in, std::ostream* out, const std::string& prefix,
                                          int version) {
    const bool shortKeys = version >= kShortKeysVersion;
    // A local date serves both directions: it gives the start of the slot when writing and
    // receives the stored time when reading.
    HVDate time = m_time.orig.m_start;
    if (is_error(serialise_cal_value(*this, in, out, prefix, shortKeys ? "i" : "targetId", m_targetId)) ||
        is_error(serialise_cal_value(*this, in, out, prefix, shortKeys ? "v" : "value", m_value)) ||
        is_error(serialise_cal_value(*this, in, out, prefix, shortKeys ? "t" : "time", time)) ||
        is_error(HVDBObject::serialise(in, out, shortKeys ? "D" : "HVDBObject", version)))
        return trace_error(HV_LOCATION);
    // After a write the measurement must stay as it is. The slot and the tag are converted for
    // reading alone.
    if (in == nullptr) return HVErrC_ok;
    // The older form has a single moment, so it becomes both the start and the end of the slot.
    m_time.orig = HVDateSlot::from_range(time, time, false);
    if (is_error(rename_container_tag("E", "v"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
