// A journal record: construction from another entry, its full text and its stored form with
// the fields of older files.
#include "LibVezaz/vezaz/hvdjournal.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <atomic>
#include <ostream>

namespace {

// Older files name the class after the prayer update it was first made for.
const char kOldClassName[] = "PrayerUpdate";
const char kClassName[] = "HVDJournal";
const HVObjectRegistrar kOldRegistrar(kOldClassName, &HVDJournal::create);
const HVObjectRegistrar kRegistrar(kClassName, &HVDJournal::create);

// The first format version whose entry part holds the texts and dates.
const int kEntryFieldsVersion = 10;

}  // namespace

HVDJournal::HVDJournal() {
    register_class();
}

HVDJournal::HVDJournal(const HVDEntry& source) : HVDEntry(source) {
    register_class();
}

HVDJournal::HVDJournal(const HVDJournal& source) : HVDEntry(source) {
    register_class();
}

HVDJournal::~HVDJournal() = default;

int HVDJournal::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDJournal>(out, source, kClassName);
}

void HVDJournal::register_class() {
    // Every update made registers: both ids are looked up once.
    static std::atomic<int> oldNameId{-1};
    static std::atomic<int> classId{-1};
    HVObject::register_class(oldNameId, kOldClassName, &HVDJournal::create);
    HVObject::register_class(classId, kClassName, &HVDJournal::create);
}

void HVDJournal::assign(const HVDEntry& source) {
    HVDEntry::assign(source);
}

char HVDJournal::kind() const {
    return 'J';
}

std::string HVDJournal::full_text() const {
    if (text().empty()) return summary();
    if (summary().empty()) return text();
    return summary() + ": " + text();
}

int HVDJournal::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                          int version) {
    if (version < kEntryFieldsVersion && is_error(serialise_old_fields(in, out, prefix)))
        return trace_error(HV_LOCATION);
    if (is_error(HVDEntry::serialise(in, out, "D", version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDJournal::serialise_old_fields(std::istream* in, std::ostream* out,
                                     const std::string& prefix) {
    if (is_error(serialise_string(in, out, prefix, "details", m_summary, false)))
        return trace_error(HV_LOCATION);
    HVDate date = m_time.orig.m_start;
    HVSrlValue<HVDate> dateValue(&date, -1);
    if (is_error(serialise_value(in, out, prefix, "date", dateValue)))
        return trace_error(HV_LOCATION);
    // A one-date slot: the older form kept a single date.
    if (in != nullptr) m_time.orig = HVDateSlot::from_range(date, date, false);
    return HVErrC_ok;
}

std::ostream& HVDJournal::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVDJournal", &out, indent);
        dump.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}
