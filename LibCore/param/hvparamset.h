#ifndef HVPARAMSET_H
#define HVPARAMSET_H

#include <iosfwd>
#include <string>

class HVParamBase;
class HVParamSetImpl;

// The values gathered for every declared parameter: one copy of each
// declaration, at most one per name, in order of addition.
class HVParamSet {
public:
    HVParamSet();
    HVParamSet(const HVParamSet& other);
    HVParamSet& operator=(const HVParamSet& other);
    virtual ~HVParamSet();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void add(const HVParamBase& declaration);
    HVParamBase* find(const std::string& name) const;
    void set_value(const std::string& name, const std::string& value, const std::string& source);
    void apply() const;
    void clear();

    int param_count() const;
    HVParamBase* param_at(int index) const;

private:
    HVParamSetImpl* impl;
};

#endif
