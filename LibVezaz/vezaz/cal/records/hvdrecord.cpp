// A calorie record: its meal, input or one-off copy, quantity, plan flag and stored form.
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <memory>
#include <ostream>

namespace {
// From this format version a record is an entry; before it, a plain record.
const int kEntryVersion = 10;
// Version 0 spells its field names out, as "mealId" for "m" and "quantity" for "q".
const int kShortKeysVersion = 1;
}  // namespace

HVDRecord::HVDRecord() : m_mealId(-1), m_inputId(-1), m_quantity(0.0), m_oneOff(true), m_planned(false) {
    register_class();
    const HVDate unset;
    // Both slots get an unset start and end, so a record made this way has no time until one is
    // set or read.
    m_time.set_both(HVDateSlot::from_range(unset, unset, false));
}

HVDRecord::HVDRecord(const HVDate& time, int mealId, int inputId, int quantity, HVDInput* oneOff, bool planned)
    : m_mealId(mealId), m_inputId(inputId), m_quantity(quantity), m_oneOff(true), m_planned(planned) {
    register_class();
    m_time.set_both(HVDateSlot::from_date(time));
    // The pointer itself goes into the array, not a copy, unlike in set_one_off_input(). With null
    // the array stays empty and the record relies on inputId.
    if (oneOff != nullptr) m_oneOff.add(oneOff);
}

// The members start from plain defaults, and copy_fields() then overwrites every one of them.
HVDRecord::HVDRecord(const HVDRecord& other)
    : HVDEntry(other), m_mealId(-1), m_inputId(-1), m_quantity(1.0), m_oneOff(true), m_planned(false) {
    register_class();
    copy_fields(other);
}

HVDRecord::~HVDRecord() = default;

int HVDRecord::create(HVObject** out, const HVObject* source) {
    // Without a source this makes an empty record for reading. A source of another class is
    // reported as an error and leaves *out untouched.
    if (source == nullptr) {
        *out = new HVDRecord();
        return HVErrC_ok;
    }
    const HVDRecord* typed = dynamic_cast<const HVDRecord*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "HVDRecord");
    *out = new HVDRecord(*typed);
    return HVErrC_ok;
}

// "Record" last: records are written under it.
void HVDRecord::register_class() {
    HVObject::register_class("HVDRecord", &HVDRecord::create);
    HVObject::register_class("Record", &HVDRecord::create);
}

void HVDRecord::copy_fields(const HVDRecord& other) {
    // Copying a record onto itself stops here, before its one-off array would be assigned to
    // itself.
    if (this == &other) return;
    // Of the base class state only the time is assigned here, so a record that takes over
    // another's fields keeps its own id. A new member of this class must be added to this list, or
    // copies will lose it.
    m_time = other.m_time;
    m_mealId = other.m_mealId;
    m_inputId = other.m_inputId;
    m_quantity = other.m_quantity;
    m_oneOff = other.m_oneOff;
    m_planned = other.m_planned;
}

int HVDRecord::replace_id(int oldId, int newId) {
    if (is_error(HVDEntry::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    // The meal and the input are tested separately, so one call can rewrite both.
    if (m_mealId == oldId) m_mealId = newId;
    if (m_inputId == oldId) m_inputId = newId;
    // The one-off input is a full input with ids of its own, so it is told as well. An error here
    // does not take back the ids already rewritten.
    for (int i = 0; i < m_oneOff.size(); ++i)
        if (m_oneOff.at(i) != nullptr && is_error(m_oneOff.at(i)->replace_id(oldId, newId)))
            return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVDRecord::uses_specs() const { return false; }

char HVDRecord::kind() const { return 'R'; }

int HVDRecord::used_input_id() const {
    const HVDInput* oneOff = one_off_input();
    // A one-off takes precedence over m_inputId. A record with a one-off of id 57 answers 57
    // whatever m_inputId holds.
    return oneOff != nullptr ? oneOff->id() : m_inputId;
}

void HVDRecord::set_meal_id(int mealId) { assign_changed(*this, m_mealId, mealId, HV_LOCATION); }
void HVDRecord::set_planned(bool flag) { assign_changed(*this, m_planned, flag, HV_LOCATION); }
void HVDRecord::set_quantity(double quantity) { assign_changed(*this, m_quantity, quantity, HV_LOCATION); }

void HVDRecord::set_input_id(int inputId) {
    // The same id returns before the one-off is touched, so setting -1 again on a record with a
    // one-off leaves it alone.
    if (inputId == m_inputId) return;
    m_inputId = inputId;
    // A record uses either a listed input or a one-off. Choosing id 12 drops the one-off, which
    // would otherwise still win in used_input_id(); a negative id keeps it.
    if (inputId >= 0) m_oneOff.clear();
    mark_modified(HV_LOCATION, true);
}

void HVDRecord::set_one_off_input(const HVDInput& input) {
    bool changed = false;
    // The other half of the rule in set_input_id(): taking a one-off gives up the listed input.
    if (m_inputId >= 0) {
        m_inputId = -1;
        changed = true;
    }
    HVDInput* oneOff = one_off_input();
    if (oneOff == nullptr) {
        // Clearing first drops any null slot, so the array ends up with exactly one element, a
        // copy of the input.
        m_oneOff.clear();
        m_oneOff.add(new HVDInput(input));
        changed = true;
    } else if (!(*oneOff == input)) {
        *oneOff = input;
        changed = true;
    }
    // Both steps share one mark. Passing a one-off equal to the present one, with no listed input
    // set, leaves the record unmarked.
    if (changed) mark_modified(HV_LOCATION, true);
}

void HVDRecord::replace_one_off(const HVDInput& input, HVCalMgr* manager) {
    if (one_off_input() == nullptr) return;
    // A copy is needed because set_one_off_input() overwrites the existing one-off in place. A
    // pointer to it would show the new amounts in the loop below.
    const HVDInput before(*one_off_input());
    set_one_off_input(input);
    // No null check is needed: set_one_off_input() leaves a one-off in place in each of its
    // branches.
    HVDInput* oneOff = one_off_input();
    for (int i = 0; i < before.target_entry_count(); ++i) {
        const HVDInputTarget* entry = before.target_entry_at(i);
        // The earlier amounts go back over the new ones: if a target had 40 before and the new
        // input says 55, 40 is set. Targets found only in the new input are not visited.
        if (entry != nullptr) oneOff->set_target_amount(entry->target(), entry->amount(), manager, false);
    }
}

std::ostream& HVDRecord::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Record", &out, indent);
        d.write_line("m_time");
        m_time.orig.dump(out, indent + 1);
        d.add("m_mealId", dump_text(m_mealId));
        d.add("m_inputId", dump_text(m_inputId));
        d.add("m_quantity", dump_text(m_quantity));
        // The loop index is passed along to tell the elements apart, and a null slot shows as
        // empty text.
        for (int i = 0; i < m_oneOff.size(); ++i)
            d.add("m_oneOff", m_oneOff.at(i) != nullptr ? dump_of(*m_oneOff.at(i)) : std::string(), i);
        d.add("m_planned", dump_text(m_planned));
        d.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

int HVDRecord::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // The local time starts from the stored slot, so writing an older version puts out the
        // present start.
        HVDate time = m_time.orig.m_start;
        if (is_error(serialise_fields(in, out, prefix, version, time))) return trace_error(HV_LOCATION);
        // From version 10 on HVDEntry has already read the time, and going further would overwrite
        // it with the stale local copy. When writing, the record must stay unchanged.
        if (version >= kEntryVersion || in == nullptr) return HVErrC_ok;
        // Older files kept a time of their own and filed records under "R".
        m_time.orig = HVDateSlot::from_range(time, time, false);
        if (is_error(rename_container_tag("R", "x"))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDRecord::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version,
                                HVDate& time) {
    const bool entryForm = version >= kEntryVersion;
    const bool shortKeys = version >= kShortKeysVersion;
    const auto key = [shortKeys](const char* shortKey, const char* longKey) {
        return shortKeys ? shortKey : longKey;
    };
    // The place of the time depends on the version: before the other fields in version 0, after
    // them in versions 1 to 9, and left to HVDEntry from 10 on.
    if (!shortKeys && is_error(serialise_cal_value(*this, in, out, prefix, "time", time)))
        return trace_error(HV_LOCATION);
    HVSrlObjectArray<HVDInput> oneOff(&m_oneOff, version);
    // Reading starts from an empty array, so a record that is read again does not keep its former
    // one-off beside the new one.
    if (in != nullptr) m_oneOff.clear();
    // The last arguments are the defaults of the stored form. For the quantity this is 1.0,
    // although a newly constructed record has 0.0, so the two are not interchangeable.
    if (is_error(serialise_cal_field(*this, in, out, prefix, key("m", "mealId"), m_mealId, -1)) ||
        is_error(serialise_cal_field(*this, in, out, prefix, key("i", "inputId"), m_inputId, -1)) ||
        is_error(serialise_cal_field(*this, in, out, prefix, key("q", "quantity"), m_quantity, 1.0)) ||
        is_error(serialise_objects(in, out, prefix, key("o", "oneOff"), oneOff)) ||
        is_error(serialise_cal_field(*this, in, out, prefix, key("p", "planned"), m_planned, false)))
        return trace_error(HV_LOCATION);
    if (entryForm) {
        // The entry form ends here, so the HVDBObject call below is reached by the older versions
        // alone.
        if (is_error(HVDEntry::serialise(in, out, "D", version))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (shortKeys && is_error(serialise_cal_value(*this, in, out, prefix, "t", time))) return trace_error(HV_LOCATION);
    if (is_error(HVDBObject::serialise(in, out, key("D", "HVDBObject"), version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
