#ifndef HVSRLSTRINGMAPARRAY_H
#define HVSRLSTRINGMAPARRAY_H

#include "LibObject/object/hvsrl.h"

#include <string>

template <class K, class T>
class HVPtrArrayIndex;

// A map of texts keyed by text (values in insertion order), one "key=value" line
// per pair. With force-unique a repeated key replaces the earlier pair.
class HVSrlStringMapArray : public HVSrl {
public:
    HVSrlStringMapArray(HVPtrArrayIndex<std::string, std::string>* map, bool forceUnique);
    ~HVSrlStringMapArray() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool is_array() const override;
    int count() const override;
    int begin_read() override;
    int read_one(std::istream& in) override;
    int write_one(std::ostream& out, int index) override;

private:
    HVPtrArrayIndex<std::string, std::string>* m_map;
    bool m_forceUnique;
};

#endif
