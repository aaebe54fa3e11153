#ifndef HVDPRAYERSCHEDULEFIELDS_H
#define HVDPRAYERSCHEDULEFIELDS_H

#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrlvalue.h"

#include <string>

// Stored forms of the prayer records: format 10 brought short keys, and some fields
// with them.

const int kPrayerShortKeysVersion = 10;

// The key of a field in a format version; null when that version has no such field.
inline const char* prayer_field_key(int version, const char* shortKey, const char* oldKey) {
    return version >= kPrayerShortKeysVersion ? shortKey : oldKey;
}

// One field with a default: not written when it holds the default, the default when
// missing. A version without the field gives the default on reading.
template <class V>
int serialise_prayer_field(HVObject& object, std::istream* in, std::ostream* out,
                           const std::string& prefix, const char* key, V& field,
                           const V& defaultValue) {
    if (key == nullptr) {
        if (in != nullptr) field = defaultValue;
        return HVErrC_ok;
    }
    HVSrlValue<V> adapter(&field, -1, defaultValue);
    if (is_error(object.serialise_value(in, out, prefix, key, adapter)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

#endif
