// Calendar item: fields, copy, storage and dump.
#include "LibDate/calendar/hvcalendarentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>

namespace {
// Registered before main, so that files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVCalendarEntry", &HVCalendarEntry::create);
}  // namespace

// The numbers and the flag need values here because the language would leave them indeterminate;
// the strings, m_id and m_time construct themselves.
HVCalendarEntry::HVCalendarEntry()
    : m_dataType(-1), m_grouping(-1), m_viewType(3), m_priority(0), m_highlighted(false) {
    register_class();
}

// The plain members have no value until the assignment runs, so operator= has to set every one of
// them. One left out there would hold an indeterminate value in each copy.
HVCalendarEntry::HVCalendarEntry(const HVCalendarEntry& other) : HVObject(other) {
    *this = other;
    register_class();
}

HVCalendarEntry::~HVCalendarEntry() = default;

// Copies member by member, base class first. A new field is not picked up by itself and needs its
// own line here.
HVCalendarEntry& HVCalendarEntry::operator=(const HVCalendarEntry& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_id = other.m_id;
    m_dataType = other.m_dataType;
    m_grouping = other.m_grouping;
    m_image = other.m_image;
    m_summary = other.m_summary;
    m_details = other.m_details;
    m_time = other.m_time;
    m_group = other.m_group;
    m_viewType = other.m_viewType;
    m_priority = other.m_priority;
    m_highlighted = other.m_highlighted;
    return *this;
}

// A null source asks for a default item, any other for a copy. On a failed cast *out is not
// written, so the caller must look at the returned code before using it.
int HVCalendarEntry::create(HVObject** out, const HVObject* source) {
    if (!source) {
        *out = new HVCalendarEntry();
        return HVErrC_ok;
    }
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets
    // the failure go back as an error code.
    const HVCalendarEntry* entry = dynamic_cast<const HVCalendarEntry*>(source);
    if (!entry)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to HVCalendarEntry failed.");
    *out = new HVCalendarEntry(*entry);
    return HVErrC_ok;
}

// Uses the same name and function as s_registrar, so the start-up registration and the one made by
// each constructor agree.
void HVCalendarEntry::register_class() {
    HVObject::register_class("HVCalendarEntry", &HVCalendarEntry::create);
}

// Passes the fields on one after the other under short keys, then the base class. Failures leave
// in two ways: an error code ends in trace_error, a thrown HVErrDetails is traced and thrown on.
int HVCalendarEntry::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                               int version) {
    try {
        // The wrappers take the addresses of the members themselves, so they must not outlive this
        // object; the strings need none and go directly to serialise_string.
        HVSrlValue<HVId> id(&m_id, -1);
        HVSrlValue<int> dataType(&m_dataType, -1);
        HVSrlValue<int> grouping(&m_grouping, -1);
        HVSrlValue<HVDateSlot> time(&m_time, -1);
        HVSrlValue<int> viewType(&m_viewType, -1);
        HVSrlValue<int> priority(&m_priority, -1);
        HVSrlValue<bool> highlighted(&m_highlighted, -1);
        int status = HVErrC_ok;
        // Turns a step's result into a yes or no, so that the steps can be joined in one
        // condition.
        auto failed = [&status](int result) {
            status = result;
            return is_error(result);
        };
        // The steps run from left to right and stop at the first failure: if "t" fails, then "g",
        // "v", "p", "h" and the base class are not reached, while the fields before it have
        // already been handled. Keep each key with its field, and note that "gr" is m_grouping but
        // "g" is m_group.
        if (failed(serialise_value(in, out, prefix, "i", id)) ||
            failed(serialise_value(in, out, prefix, "a", dataType)) ||
            failed(serialise_value(in, out, prefix, "gr", grouping)) ||
            failed(serialise_string(in, out, prefix, "m", m_image, false)) ||
            failed(serialise_string(in, out, prefix, "s", m_summary, false)) ||
            failed(serialise_string(in, out, prefix, "d", m_details, false)) ||
            failed(serialise_value(in, out, prefix, "t", time)) ||
            failed(serialise_string(in, out, prefix, "g", m_group, false)) ||
            failed(serialise_value(in, out, prefix, "v", viewType)) ||
            failed(serialise_value(in, out, prefix, "p", priority)) ||
            failed(serialise_value(in, out, prefix, "h", highlighted)) ||
            failed(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVCalendarEntry::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalendarEntry", &out, indent);
    // m_id and m_time are objects with a dump of their own, so each gets a heading line and is
    // then written one level deeper.
    d.write_line("m_id");
    m_id.dump(out, indent + 1);
    d.add("m_dataType", std::to_string(m_dataType));
    d.add("m_grouping", std::to_string(m_grouping));
    d.add("m_image", m_image);
    d.add("m_summary", m_summary);
    d.add("m_details", m_details);
    d.write_line("m_time");
    m_time.dump(out, indent + 1);
    d.add("m_group", m_group);
    d.add("m_viewType", std::to_string(m_viewType));
    d.add("m_priority", std::to_string(m_priority));
    d.add("m_highlighted", m_highlighted ? "1" : "0");
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}
