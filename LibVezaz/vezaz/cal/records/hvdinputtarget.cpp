// The amount of one target's value in a serve, its total, its rating and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"

#include <ostream>

namespace {
// rating() hands these out as plain ints, so the numbers are part of what callers see. They are
// labels, not a scale: rate() tests for 4 before 2, and for both before 3 and 1.
enum Rating { None = 0, ContributesToNeed = 1, OverShare = 2, CoversNeed = 3, OverAllowance = 4 };
}  // namespace

// The size is passed on rather than assumed, since a derived class without its own operator new
// would arrive here with a larger one. The virtual destructor makes delete report the matching
// size.
void* HVDInputTarget::operator new(std::size_t size) {
    return hv_pool_of<HVDInputTarget>().allocate(size);
}

void HVDInputTarget::operator delete(void* block, std::size_t size) {
    hv_pool_of<HVDInputTarget>().release(block, size);
}

// One slot for each registered name, shared by all entries and handed to
// HVObject::register_class() on every construction. Both are constant-initialised, so an entry
// made during static initialisation already finds -1 here.
std::atomic<int> HVDInputTarget::s_oldNameId{-1};
std::atomic<int> HVDInputTarget::s_classId{-1};

// The total and the rating are copied as well, so a copy equals its source under operator== until
// one of them goes through another update pass.
HVDInputTarget::HVDInputTarget(const HVDInputTarget& other)
    : HVObject(other),
      m_target(other.m_target),
      m_rating(other.m_rating),
      m_amount(other.m_amount),
      m_total(other.m_total) {
    register_class();
}

HVDInputTarget::~HVDInputTarget() = default;

bool HVDInputTarget::operator==(const HVDInputTarget& other) const {
    return same_amount(other) && m_total == other.m_total && m_rating == other.m_rating;
}

bool HVDInputTarget::same_amount(const HVDInputTarget& other) const {
    return HVObject::operator==(other) && m_target == other.m_target && m_amount == other.m_amount;
}

int HVDInputTarget::create(HVObject** out, const HVObject* source) {
    // Without a source the new entry starts with an unknown amount, a zero total and no rating. On
    // a failed cast *out is left untouched.
    if (source == nullptr) {
        *out = new HVDInputTarget(0);
        return HVErrC_ok;
    }
    const HVDInputTarget* typed = dynamic_cast<const HVDInputTarget*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "HVDInputTarget");
    *out = new HVDInputTarget(*typed);
    return HVErrC_ok;
}

void HVDInputTarget::register_class() { register_own_class(); }

// This starts a pass: without it, add_to_total() would pile new contributions onto the previous
// total. An amount of 12.5 starts the total at 12.5, while the unknown amount -1 starts it at 0.
void HVDInputTarget::reset_total() { m_total = m_amount > 0 ? m_amount : 0; }

void HVDInputTarget::add_to_total(double amount) {
    // A NaN fails this test as well and is dropped, so one bad contribution cannot spoil the
    // total.
    if (amount >= 0) m_total += amount;
}

// Comparisons are strict, so a NaN figure never rates.
void HVDInputTarget::rate(double need, double needMargin, double allowance, double portion, double periodTotal) {
    // The rating is based on the total, so all contributions must have been added before this
    // call.
    const double serve = m_total;
    m_rating = None;
    // A negative allowance skips the whole upper-limit part. Zero is a real limit, which any
    // positive total exceeds.
    if (!(allowance < 0)) {
        // The period is already over its limit, so the need is not looked at. With allowance 100,
        // portion 30 and periodTotal 120, a serve of 70 rates 4, one of 40 rates 2 and one of 20
        // rates 0.
        if (periodTotal > allowance) {
            m_rating = serve > 2 * portion ? OverAllowance : serve > portion ? OverShare : None;
            return;
        }
        // With allowance 100 and periodTotal 80, a serve of 25 reaches 105 and rates 4. A serve of
        // 20 lands exactly on 100 and goes on to the portion test.
        if (serve + periodTotal > allowance) {
            m_rating = OverAllowance;
            return;
        }
        if (serve > portion) {
            m_rating = OverShare;
            return;
        }
    }
    // With no need, or one already met, the rating stays None.
    if (!(need > 0) || !(need > periodTotal)) return;
    // With need 50, periodTotal 40 and needMargin 5, a serve of 12 rates 3, one of 8 rates 1 and
    // one of 4 rates 0. A serve of 10 meets the need exactly and still rates 1.
    m_rating = serve + periodTotal > need ? CoversNeed : serve > needMargin ? ContributesToNeed : None;
}

std::ostream& HVDInputTarget::dump(std::ostream& out, int indent) const {
    {
        HVDump d("InputTarget", &out, indent);
        d.add("m_target", dump_text(m_target));
        d.add("m_amount", dump_text(m_amount));
        d.add("m_total", dump_text(m_total));
        d.add("m_rating", dump_text(m_rating));
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

int HVDInputTarget::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // The total and the rating are not stored. An entry fresh from create() has both at 0
        // after reading, until an update pass works them out.
        if (is_error(serialise_cal_value(*this, in, out, prefix, input_part_key(version, "t", "Target"), m_target)) ||
            is_error(serialise_cal_field(*this, in, out, prefix, input_part_key(version, "a", "Amount"), m_amount,
                                         kUnknown)) ||
            is_error(HVObject::serialise(in, out, input_part_key(version, "D", "HVObject"), version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
