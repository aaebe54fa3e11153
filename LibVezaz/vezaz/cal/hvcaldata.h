#ifndef HVCALDATA_H
#define HVCALDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbobject.h"

#include <iosfwd>
#include <string>

class HVVezaz;

// The calorie domain's settings holder: for now only the containers of its
// targets, meals, foods and exercises, records and measurements. Their record
// classes come later, so the containers take any record filed under their tags.
// Reading takes none of the vezaz's header entries, so the calorie settings of a
// file are written back untouched as entries nobody read.
class HVCalData {
public:
    HVCalData();
    HVCalData(const HVCalData&) = delete;
    HVCalData& operator=(const HVCalData&) = delete;
    virtual ~HVCalData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVVezaz* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);

    HVDBContainer<HVDBObject> m_targets;
    HVDBContainer<HVDBObject> m_meals;
    HVDBContainer<HVDBObject> m_inputs;
    HVDBContainer<HVDBObject> m_records;
    HVDBContainer<HVDBObject> m_measurements;
};

#endif
