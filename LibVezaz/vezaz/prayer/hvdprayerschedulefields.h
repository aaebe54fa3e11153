#ifndef HVDPRAYERSCHEDULEFIELDS_H
#define HVDPRAYERSCHEDULEFIELDS_H

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrlvalue.h"

#include <string>

// Shared by the prayer records that embed a schedule (types, shortcuts) and by the
// schedule itself: the stored keys of each format and the setters' rule.

const int kPrayerShortKeysVersion = 10;

// The key of a field in a format version; null when that version has no such field.
inline const char* prayer_field_key(int version, const char* shortKey, const char* oldKey) {
    return version >= kPrayerShortKeysVersion ? shortKey : oldKey;
}

// One field with a default: not written when it holds the default, the default when
// missing. A version without the field leaves it as it is (a new record's default).
template <class V>
int serialise_prayer_field(HVObject& object, std::istream* in, std::ostream* out,
                           const std::string& prefix, const char* key, V& field,
                           const V& defaultValue) {
    if (key == nullptr) return HVErrC_ok;
    HVSrlValue<V> adapter(&field, -1, defaultValue);
    if (is_error(object.serialise_value(in, out, prefix, key, adapter)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A setter of a stored record: stores and marks the record only on a change (a NaN
// always is one), then clears the record's one-shot skip flag either way.
template <class V>
void assign_marked(HVDBObject& record, V& member, const V& value, const std::string& location) {
    if (!(value == member)) {
        member = value;
        record.mark_modified(location, true);
    }
    record.set_skip_next_mark(false);
}

#endif
