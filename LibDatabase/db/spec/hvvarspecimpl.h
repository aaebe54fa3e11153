#ifndef HVVARSPECIMPL_H
#define HVVARSPECIMPL_H

#include "LibCore/ptrarray/hvfixedpool.h"

#include <cstddef>
#include <string>

// The definition record, shared by every HVVarSpec that points to it.
struct HVVarSpecImpl {
    std::string m_tag;
    std::string m_spec;
    bool m_isDerived = false;
    bool m_isPrompt = false;
    bool m_isAuto = false;
    bool m_isSysValue = false;
    bool m_isPrivate = false;
    int m_referenceCount = 1;
    int m_constraint = 'n';
    std::string m_constraintParam;

    // Every variable read from a file makes one, and its record's fit lets
    // it go for the spec's: a pool serves them.
    static void* operator new(std::size_t size) { return hv_pool_of<HVVarSpecImpl>().allocate(size); }
    static void operator delete(void* block, std::size_t size) { hv_pool_of<HVVarSpecImpl>().release(block, size); }

    // Every field but the reference count.
    void assign(const HVVarSpecImpl& other) {
        m_tag = other.m_tag;
        m_spec = other.m_spec;
        m_isDerived = other.m_isDerived;
        m_isPrompt = other.m_isPrompt;
        m_isAuto = other.m_isAuto;
        m_isSysValue = other.m_isSysValue;
        m_isPrivate = other.m_isPrivate;
        m_constraint = other.m_constraint;
        m_constraintParam = other.m_constraintParam;
    }
    bool same_fields(const HVVarSpecImpl& other) const {
        return m_tag == other.m_tag && m_spec == other.m_spec && m_isDerived == other.m_isDerived &&
               m_isPrompt == other.m_isPrompt && m_isAuto == other.m_isAuto &&
               m_isSysValue == other.m_isSysValue && m_isPrivate == other.m_isPrivate &&
               m_constraint == other.m_constraint && m_constraintParam == other.m_constraintParam;
    }
};

#endif
