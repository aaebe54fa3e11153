// The prayer database's class registration, its load and stored form, and its dump.
#include "AppHarvoltPrayer/prayer/prayerdb.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibObject/object/hvobjectregistrar.h"

const char* const PrayerDB_AppType = "HarvoltPrayer";

namespace {
const HVObjectRegistrar s_registrar("PrayerDB", &PrayerDB::create);
// The tag the engine's own fields are read under in files before version 12.
const char* const kDatabaseTag = "HVDatabase";
}  // namespace

PrayerDB::PrayerDB() : HVDBObject(), HVVezaz(PrayerDB_AppType) { register_class(); }

PrayerDB::PrayerDB(const PrayerDB& other) : HVDBObject(other), HVVezaz(other) { register_class(); }

PrayerDB::~PrayerDB() = default;

int PrayerDB::create(HVObject** out, const HVObject* source) {
    if (source == nullptr) {
        *out = static_cast<HVDBObject*>(new PrayerDB());
        return HVErrC_ok;
    }
    const PrayerDB* typed = dynamic_cast<const PrayerDB*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "PrayerDB");
    *out = static_cast<HVDBObject*>(new PrayerDB(*typed));
    return HVErrC_ok;
}

void PrayerDB::register_class() { HVObject::register_class("PrayerDB", &PrayerDB::create); }

HVDatabase* PrayerDB::create_empty(const std::string& /*appType*/) const { return new PrayerDB(); }

int PrayerDB::after_load(bool keepGoing) {
    int status = HVVezaz::after_load(keepGoing);
    // A scratch database without a file (one that checks definitions) keeps
    // only the specs it is given.
    if (!is_error(status) && !is_read_only() && !file_name().empty()) status = install_missing_default_specs();
    return is_error(status) ? trace_failure(status, HV_LOCATION) : status;
}

int PrayerDB::serialise(std::istream* in, std::ostream* out, const std::string& /*prefix*/, int version) {
    try {
        const int status = HVVezaz::serialise(in, out, kDatabaseTag, version);
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& PrayerDB::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerDB", &out, indent);
    d.write_line("Base Class");
    HVVezaz::dump(out, indent + 1);
    return out;
}
