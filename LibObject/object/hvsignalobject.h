#ifndef HVSIGNALOBJECT_H
#define HVSIGNALOBJECT_H

#include "LibObject/object/hvsignal.h"

// The signal key kind that the external-command runner emits.
class HVSignalObject : public HVSignal {
public:
    HVSignalObject();
    ~HVSignalObject() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
};

#endif
