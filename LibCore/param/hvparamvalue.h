#ifndef HVPARAMVALUE_H
#define HVPARAMVALUE_H

#include "LibCore/param/hvparambase.h"

// A positional value of a mode, bound to one text variable of the program.
class HVParamValue : public HVParamBase {
public:
    HVParamValue(const std::string& name, const std::string& description, std::string* target,
                 bool mandatory);
    HVParamValue(const HVParamValue& other);
    HVParamValue& operator=(const HVParamValue& other);
    ~HVParamValue() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int validate() const override;

    std::string synopsis() const;
    std::string usage_line(const std::string& prefix, int width, const std::string& separator) const;
};

#endif
