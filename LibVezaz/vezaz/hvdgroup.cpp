// A prayer group record: construction, the class registry, the stored form, the
// dump and the setters.
#include "LibVezaz/vezaz/hvdgroup.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

namespace {

// Older files name the class "PrayerGroup"; the later name is the one written.
const HVObjectRegistrar kOldName("PrayerGroup", &HVDGroup::create);
const HVObjectRegistrar kName("HVDGroup", &HVDGroup::create);

// Keys from format 10 on, and before it.
struct GroupKeys {
    const char* prayerGroup;
    const char* prayerType;
    const char* useSchedule;
    const char* email;
    const char* schedule;
};

// The initialisers follow the member order of GroupKeys, so a new key needs the same position in
// the struct and in both tables.
const GroupKeys kShortKeys = {"pg", "pt", "us", "e", "sc"};
const GroupKeys kLongKeys = {"PG", "prayerType", "useSchedule", "email", "schedule"};

}  // namespace

HVDGroup::HVDGroup() : m_prayerGroup(true), m_prayerType(-1), m_useSchedule(true) {
    m_schedule.clear(true);
    register_class();
}

// The group's own members start from the constructor defaults and are then copied one by one,
// because assign is given only the entry side of the work. A member added to the class needs a
// line here as well as in serialise_fields and dump.
HVDGroup::HVDGroup(const HVDGroup& source)
    : HVDEntry(source), m_prayerGroup(true), m_prayerType(-1), m_useSchedule(true) {
    m_schedule.clear(true);
    register_class();
    if (&source == this) return;
    assign(source);
    m_prayerGroup = source.m_prayerGroup;
    m_prayerType = source.m_prayerType;
    m_email = source.m_email;
    m_useSchedule = source.m_useSchedule;
    m_schedule = source.m_schedule;
}

HVDGroup::~HVDGroup() = default;

int HVDGroup::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDGroup>(out, source, "HVDGroup");
}

// Both names lead to the same create function, so a block stored under either one becomes an
// HVDGroup.
void HVDGroup::register_class() {
    HVObject::register_class("PrayerGroup", &HVDGroup::create);
    HVObject::register_class("HVDGroup", &HVDGroup::create);
}

char HVDGroup::kind() const {
    return 'D';
}

// ---------------------------------------------------------------------------
// Stored form

int HVDGroup::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                        int version) {
    // The group's own fields come before the base part in both formats. The base calls are
    // qualified by class; an unqualified call would dispatch back to this method and recurse.
    try {
        if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
        if (version >= 10) {
            if (is_error(HVDEntry::serialise(in, out, "D", version))) return trace_error(HV_LOCATION);
        } else {
            // Before format 10 the HVDEntry level is bypassed and only the HVDBObject part is
            // handled, which is why serialise_fields carries the name itself for those versions.
            if (is_error(HVDBObject::serialise(in, out, "HVDBObject", version)))
                return trace_error(HV_LOCATION);
            // Only a read converts the old tag "G" to the present one; writing leaves the
            // container as it is.
            if (in != nullptr) rename_container_tag("G", HVVezazTag_Group);
        }
    } catch (HVErrDetails&) {
        trace_error(HV_LOCATION);
        throw;
    }
    return HVErrC_ok;
}

int HVDGroup::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                               int version) {
    // One body serves reading and writing in both formats; only the key names and the separate
    // name field depend on the version.
    const GroupKeys& keys = version >= 10 ? kShortKeys : kLongKeys;
    if (version < 10) {
        // Older files kept the name in a field of the group's own, also when empty.
        std::string name = summary();
        if (is_error(serialise_string(in, out, prefix, "Name", name, false))) return trace_error(HV_LOCATION);
        // name is a local copy, so a value that was read has to be put back into the summary; when
        // writing, the copy has done its work.
        if (in != nullptr) set_summary(name);
    }
    // The last argument is the stored default. For m_prayerGroup it is false although a new group
    // starts with true; the other two agree with the constructor.
    HVSrlValue<bool> prayerGroup(&m_prayerGroup, -1, false);
    HVSrlValue<int> prayerType(&m_prayerType, -1, -1);
    HVSrlValue<bool> useSchedule(&m_useSchedule, -1, true);
    HVSrlValueVector<int> email(&m_email);
    HVSrlObject<HVDPrayerSchedule> schedule(&m_schedule, version);
    // The chain stops at the first error, so the fields after a failing one are neither read nor
    // written.
    if (is_error(serialise_value(in, out, prefix, keys.prayerGroup, prayerGroup)) ||
        is_error(serialise_value(in, out, prefix, keys.prayerType, prayerType)) ||
        is_error(serialise_value(in, out, prefix, keys.useSchedule, useSchedule)) ||
        is_error(serialise_value(in, out, prefix, keys.email, email)) ||
        is_error(serialise_objects(in, out, prefix, keys.schedule, schedule)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Dump

std::ostream& HVDGroup::dump(std::ostream& out, int indent) const {
    {
        // The heading is the older class name, not the "HVDGroup" used for stored blocks.
        HVDump d("PrayerGroup", &out, indent);
        d.add("m_prayerGroup", dump_text(m_prayerGroup));
        d.add("m_prayerType", dump_text(m_prayerType));
        d.add("m_useSchedule", dump_text(m_useSchedule));
        // Each id gets a line with its index; an empty list prints nothing.
        for (std::size_t i = 0; i < m_email.size(); ++i)
            d.add("m_email", std::to_string(m_email[i]), static_cast<int>(i));
        d.write_line("m_schedule");
        m_schedule.dump(out, indent + 1);
        d.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

// ---------------------------------------------------------------------------
// Setters

HVDPrayerSchedule& HVDGroup::edit_schedule() {
    // The mark is set before the caller edits, since changes made through the reference cannot be
    // seen here. It is set even if nothing is altered, so use schedule() for plain reading.
    mark_changed(HV_LOCATION);
    return m_schedule;
}

void HVDGroup::set_email_list(const std::vector<int>& people) {
    // There is no comparison with the present list: setting an equal one still marks the group
    // changed.
    mark_changed(HV_LOCATION);
    m_email = people;
}

void HVDGroup::set_use_schedule(bool use) {
    if (use != m_useSchedule) {
        m_useSchedule = use;
        mark_changed(HV_LOCATION);
    }
    // Runs on both paths, so a skip request made earlier does not outlast this call when the value
    // was equal and mark_changed never ran.
    set_skip_next_mark(false);
}
