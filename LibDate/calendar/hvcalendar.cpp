// Calendar: the owned list of items, its copy, storage and dump.
#include "LibDate/calendar/hvcalendar.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"

#include <ostream>
#include <sstream>

namespace {
// Registered before main, so that files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVCalendar", &HVCalendar::create);
}  // namespace

// During construction a virtual call stays in the class being built, so this registers HVCalendar
// even when the object is part of a derived class.
HVCalendar::HVCalendar() : m_entry(true), m_updateCount(0) { register_class(); }

// The list starts out empty and the count at 0 because operator= clears and refills members that
// must already exist.
HVCalendar::HVCalendar(const HVCalendar& other) : HVObject(other), m_entry(true), m_updateCount(0) {
    *this = other;
    register_class();
}

HVCalendar::~HVCalendar() = default;

HVCalendar& HVCalendar::operator=(const HVCalendar& other) {
    // Without this test, assigning a calendar to itself would clear the very list that the loop
    // below is about to read.
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_entry.clear();
    // Each item is copied into a new object, since both lists own their items and must not share a
    // pointer.
    for (int i = 0; i < other.m_entry.size(); ++i) {
        const HVCalendarEntry* entry = other.m_entry.at(i);
        if (entry) {
            m_entry.add(new HVCalendarEntry(*entry));
            continue;
        }
        // A null item stays null in the copy; add refuses null, replace_at does not.
        m_entry.add(new HVCalendarEntry());
        // Every pass appends exactly one item to a list that began empty, so i is the
        // placeholder's index. For a source of A, null, B the second pass adds the placeholder at
        // 1 and then sets slot 1 to null, which keeps B at 2.
        m_entry.replace_at(i, nullptr);
    }
    m_updateCount = other.m_updateCount;
    return *this;
}

// Without a source it makes a default calendar, otherwise a full copy of the source. A source of
// another class gives an error and leaves *out untouched.
int HVCalendar::create(HVObject** out, const HVObject* source) {
    if (!source) {
        *out = new HVCalendar();
        return HVErrC_ok;
    }
    const HVCalendar* calendar = dynamic_cast<const HVCalendar*>(source);
    if (!calendar)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to HVCalendar failed.");
    *out = new HVCalendar(*calendar);
    return HVErrC_ok;
}

// The name and function match those given to s_registrar above; change them together.
void HVCalendar::register_class() { HVObject::register_class("HVCalendar", &HVCalendar::create); }

void HVCalendar::add_entry(HVCalendarEntry* entry) { m_entry.add(entry); }

// Null can also mean a null item inside the list, so callers must use entry_count, not a null
// result, to find the end.
HVCalendarEntry* HVCalendar::entry_at(int index) const {
    return index >= 0 && index < m_entry.size() ? m_entry.at(index) : nullptr;
}

// The items go first and the base class's part last, and an error in the items returns before the
// base is reached. m_updateCount is not handed on here.
int HVCalendar::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        HVSrlObjectArray<HVCalendarEntry> entries(&m_entry, version);
        int status = serialise_objects(in, out, prefix, "Entry", entries);
        if (is_error(status)) return trace_error(HV_LOCATION);
        status = HVObject::serialise(in, out, "HVObject", version);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVCalendar::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalendar", &out, indent);
    for (int i = 0; i < m_entry.size(); ++i) {
        std::ostringstream text;
        // A null item gives an empty text under its own index, so the positions in the dump still
        // match the list.
        if (m_entry.at(i)) m_entry.at(i)->dump(text, 0);
        d.add("m_entry", text.str(), i);
    }
    d.add("m_updateCount", std::to_string(m_updateCount));
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}
