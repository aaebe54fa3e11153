#ifndef HVCALCPAIR_H
#define HVCALCPAIR_H

#include "LibCore/debug/hvdump.h"

#include <ostream>

// A stored value beside its working value. Only orig reaches the file; calc
// is what calculations over the record may change without touching it.
template <class T>
class HVCalcPair {
public:
    HVCalcPair() : orig(), calc(), id(-1) {}
    explicit HVCalcPair(const T& value) : orig(value), calc(value), id(-1) {}
    HVCalcPair(const HVCalcPair& other) = default;
    HVCalcPair& operator=(const HVCalcPair& other) = default;

    // No table of virtual operations: an entry holds seven pairs.
    std::ostream& dump(std::ostream& out, int indent) const {
        HVDump dump("HVCalcPair", &out, indent);
        dump.add("orig", dump_text(orig));
        dump.add("calc", dump_text(calc));
        dump.add("id", dump_text(id));
        return dump.flush();
    }

    // Both values at once (clearing, copying, remapping).
    void set_both(const T& value) {
        orig = value;
        calc = value;
    }

    T orig;
    T calc;
    int id;
};

#endif
