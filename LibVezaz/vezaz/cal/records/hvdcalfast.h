#ifndef HVDCALFAST_H
#define HVDCALFAST_H

#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>
#include <vector>

// The fasting plan: the weekdays that are fast days (0 Sunday to 6 Saturday), the
// most energy on such a day, and a weekly reminder to review the plan. The plan is
// on while it has days. The two ratios are worked out again on every target
// recalculation and never stored.
class HVCalMgr;
class HVDCalTarget;

class HVDCalFast : public HVObject {
public:
    HVDCalFast();
    HVDCalFast(const HVDCalFast& other);
    HVDCalFast& operator=(const HVDCalFast& other);
    ~HVDCalFast() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);

    // Back to the defaults; dropUnread also forgets the entries no field read.
    void reset(bool dropUnread);

    const std::vector<int>& days() const { return m_days; }
    void set_days(const std::vector<int>& days) { m_days = days; }
    bool is_enabled() const { return !m_days.empty(); }
    double energy() const { return m_energy; }
    void set_energy(double kilojoules) { m_energy = kilojoules; }
    double fast_ratio() const { return m_fastRatio; }
    double full_ratio() const { return m_fullRatio; }
    // The factors the target recalculation works out for fast and full days.
    void set_ratios(double fastRatio, double fullRatio) {
        m_fastRatio = fastRatio;
        m_fullRatio = fullRatio;
    }
    bool do_review() const { return m_doReview; }
    void set_do_review(bool flag) { m_doReview = flag; }
    const HVDate& review() const { return m_review; }
    void set_review(const HVDate& date) { m_review = date; }

    // On: Monday and Thursday with 600 (male) or 500 kcal, unless days are set
    // already; every other case switches the plan off. Returns the new energy.
    double set_enabled(bool on, bool male);
    void mark_reviewed();
    // Due when never reviewed, or last reviewed before 12:00 of the day before the
    // week that holds the time half a day from now.
    bool needs_review() const;
    // Whether the date's day of the week, in the date's own zone, is a fast day.
    bool is_fast_day(const HVDate& date) const;
    // The plan applied to a target's range for one day: an energy target is capped
    // at the fast-day energy on fast days, other food targets scaled by the ratios.
    void adjust_range(const HVDCalTarget& target, double& minimum, double& maximum, const HVDate& date) const;
    // The ratios that keep the energy target's period total when fast days are
    // capped at the fast-day energy; both 1 without a plan or an energy target.
    int update_ratios(HVCalMgr& manager, const HVDate& date);

private:
    void set_defaults();
    // The fast and full days left of the energy target's period (a week for a
    // plain daily target).
    void count_days(const HVDCalTarget& target, const HVDate& date, int& fastDays, int& fullDays) const;

    std::vector<int> m_days;
    double m_energy;
    double m_fastRatio;
    double m_fullRatio;
    bool m_doReview;
    HVDate m_review;
};

#endif
