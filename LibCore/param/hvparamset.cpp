// The values gathered for every declared parameter, one per name.
#include "LibCore/param/hvparamset.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/param/hvparambase.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <ostream>

class HVParamSetImpl {
public:
    HVPtrArray<HVParamBase> m_param;
};

HVParamSet::HVParamSet() : impl(new HVParamSetImpl) {}

// The new impl must exist before the assignment, which writes through that pointer.
HVParamSet::HVParamSet(const HVParamSet& other) : impl(new HVParamSetImpl) { *this = other; }

HVParamSet& HVParamSet::operator=(const HVParamSet& other) {
    if (this != &other) impl->m_param = other.impl->m_param;
    return *this;
}

HVParamSet::~HVParamSet() { delete impl; }

// The first declaration of a name wins and later ones are ignored. The copy is a plain HVParamBase
// even when an option or a positional value is passed in, so whatever the derived class adds, such
// as the equivalent name, is not kept in the set.
void HVParamSet::add(const HVParamBase& declaration) {
    if (find(declaration.name())) return;
    impl->m_param.add(new HVParamBase(declaration));
}

HVParamBase* HVParamSet::find(const std::string& name) const {
    for (int i = 0; i < param_count(); ++i) {
        if (impl->m_param.at(i)->name() == name) return impl->m_param.at(i);
    }
    return nullptr;
}

// A name that was not declared is ignored without a report; callers that must reject unknown names
// check them beforehand.
void HVParamSet::set_value(const std::string& name, const std::string& value, const std::string& source) {
    HVParamBase* declaration = find(name);
    if (declaration) declaration->set_value(value, source);
}

void HVParamSet::apply() const {
    for (int i = 0; i < param_count(); ++i) impl->m_param.at(i)->apply();
}

// Drops the declarations along with their values, so set_value() has no effect until add() has
// been called again.
void HVParamSet::clear() { impl->m_param.clear(); }

int HVParamSet::param_count() const { return impl->m_param.size(); }

HVParamBase* HVParamSet::param_at(int index) const {
    if (index < 0 || index >= param_count()) return nullptr;
    return impl->m_param.at(index);
}

std::ostream& HVParamSet::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamSet", &out, indent);
    for (int i = 0; i < param_count(); ++i) d.add("impl->m_param", param_dump_text(*impl->m_param.at(i)), i);
    return out;
}
