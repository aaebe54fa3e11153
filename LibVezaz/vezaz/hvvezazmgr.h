#ifndef HVVEZAZMGR_H
#define HVVEZAZMGR_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/hvnotifyitem.h"

#include <iosfwd>

class HVVezaz;

// Common base of the domain managers a vezaz owns. The vezaz calls these hooks
// at fixed moments of its life; the defaults do nothing and never fail.
class HVVezazMgr {
public:
    explicit HVVezazMgr(HVVezaz* vezaz);
    HVVezazMgr(const HVVezazMgr&) = delete;
    HVVezazMgr& operator=(const HVVezazMgr&) = delete;
    virtual ~HVVezazMgr();

    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int after_load();
    virtual int recalculate(int kind);
    virtual int after_resolve();
    virtual int upgrade();
    virtual int required_version(int level);
    // The caller owns the array and every item in it.
    virtual HVPtrArray<HVNotifyItem>* notifications();
    virtual bool has_content() const;
    virtual void remap_id(int oldId, int newId);
    virtual int merge_settings(HVVezaz* other);
    virtual int after_sync();

    HVVezaz* vezaz() const { return m_vezaz; }

protected:
    HVVezaz* const m_vezaz;
};

#endif
