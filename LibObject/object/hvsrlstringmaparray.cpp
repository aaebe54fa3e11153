// The adapter of a text-to-text map, one "key=value" line per pair.
#include "LibObject/object/hvsrlstringmaparray.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"

#include <istream>
#include <iterator>
#include <ostream>

// The map is referred to, not owned: reads and writes go straight to the caller's map, which must
// outlive the adapter.
HVSrlStringMapArray::HVSrlStringMapArray(HVPtrArrayIndex<std::string, std::string>* map,
                                         bool forceUnique)
    : m_map(map), m_forceUnique(forceUnique) {}

HVSrlStringMapArray::~HVSrlStringMapArray() = default;

std::ostream& HVSrlStringMapArray::dump(std::ostream& out, int indent) const {
    HVDump d("HVSrlObjectArray", &out, indent);
    d.add("m_forceUnique", dump_text(m_forceUnique));
    d.write_line("Base Class");
    return HVSrl::dump(out, indent + 1);
}

bool HVSrlStringMapArray::is_array() const { return true; }

int HVSrlStringMapArray::count() const { return m_map->array().size(); }

// Assigns a new map over the caller's one, so the pairs read next do not mix with those held
// before.
int HVSrlStringMapArray::begin_read() {
    *m_map = HVPtrArrayIndex<std::string, std::string>(true);
    return HVErrC_ok;
}

int HVSrlStringMapArray::read_one(std::istream& in) {
    // The whole value, all its lines: a value may hold line feeds.
    const std::string pair((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c". A text without
    // one, such as "abc", becomes a value under the empty key.
    const std::string::size_type equals = pair.find('=');
    const std::string key = equals == std::string::npos ? std::string() : pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? pair : pair.substr(equals + 1);
    if (m_forceUnique && m_map->find(key)) m_map->remove(key);
    return m_map->add(new std::string(value), key);
}

int HVSrlStringMapArray::write_one(std::ostream& out, int index) {
    if (index < 0 || index >= count())
        return report_error(HVErrC_ArrayBounds, HV_LOCATION, "Array index %d out of bounds %d.",
                            index, count());
    // The same index serves key and value, so both must stand in the same order. Nothing is
    // escaped here: HVTagLine::write_typed escapes line feeds in the printed text afterwards.
    out << m_map->key_at(index) << '=' << *m_map->array().at(index);
    return HVErrC_ok;
}
