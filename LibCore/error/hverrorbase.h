#ifndef HVERRORBASE_H
#define HVERRORBASE_H

#include <iosfwd>

// Mix-in base of classes that report errors and are not part of the object
// model.
class HVErrorBase {
public:
    HVErrorBase();
    virtual ~HVErrorBase();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
};

#endif
