// The domain managers' hooks as they are where a manager has nothing to do.
#include "LibVezaz/vezaz/hvvezazmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

// Gives the hooks answers that change nothing, so a manager overrides just those it needs: status
// hooks return HVErrC_ok and required_version passes back the level it was given.
HVVezazMgr::HVVezazMgr(HVVezaz* vezaz) : m_vezaz(vezaz) {}

HVVezazMgr::~HVVezazMgr() = default;

std::ostream& HVVezazMgr::dump(std::ostream& out, int indent) const {
    HVDump d("HVVezazMgr", &out, indent);
    return d.flush();
}

int HVVezazMgr::after_load() { return HVErrC_ok; }

int HVVezazMgr::recalculate(int) { return HVErrC_ok; }

int HVVezazMgr::after_resolve() { return HVErrC_ok; }

int HVVezazMgr::upgrade() { return HVErrC_ok; }

int HVVezazMgr::required_version(int level) { return level; }

// An empty array rather than null, so the caller can walk and delete it without a test.
HVPtrArray<HVNotifyItem>* HVVezazMgr::notifications() { return new HVPtrArray<HVNotifyItem>(true); }

bool HVVezazMgr::has_content() const { return false; }

void HVVezazMgr::remap_id(int, int) {}

int HVVezazMgr::merge_settings(HVVezaz*) { return HVErrC_ok; }

int HVVezazMgr::after_sync() { return HVErrC_ok; }
