#ifndef HVCALFIELDS_H
#define HVCALFIELDS_H

#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedulefields.h"

#include <string>

// The calorie objects' stored fields. A field with a default goes through the
// shared defaulted-field helper; these are always written and, when missing on
// reading, keep the value the object holds.
template <class V>
int serialise_cal_value(HVObject& object, std::istream* in, std::ostream* out, const std::string& prefix,
                        const char* key, V& field) {
    HVSrlValue<V> adapter(&field, -1);
    if (is_error(object.serialise_value(in, out, prefix, key, adapter))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

template <class V>
int serialise_cal_field(HVObject& object, std::istream* in, std::ostream* out, const std::string& prefix,
                        const char* key, V& field, const V& defaultValue) {
    return serialise_prayer_field(object, in, out, prefix, key, field, defaultValue);
}

// A setter's change: stored and marked only when it differs; the one-shot skip
// is left as it is.
template <class V>
void assign_changed(HVDBObject& record, V& member, const V& value, const std::string& location) {
    if (value == member) return;
    member = value;
    record.mark_modified(location, true);
}

#endif
