#ifndef HVDCALTARGET_H
#define HVDCALTARGET_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVIdString;

// A calorie goal: a catalogue value with a per-day minimum and maximum (base
// units; negative: none), the kinds and categories of inputs that count towards
// it, and the period it is judged over (0 a day; 10, 20, 30 a day balanced over a
// week, month or year; 100, 200, 300 a whole week, month or year). Filed under "q".
class HVDCalTarget : public HVDBObject {
public:
    HVDCalTarget();
    HVDCalTarget(const HVDCalTarget& other);
    HVDCalTarget& operator=(const HVDCalTarget&) = delete;
    ~HVDCalTarget() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);
    // Every own member of the other target; the record part stays.
    HVDCalTarget& copy_values(const HVDCalTarget& other);
    void reset(bool base);

    const std::string& name() const { return m_name; }
    int value_id() const { return m_value; }
    int units() const { return m_units; }
    bool is_calculated() const { return m_calculated; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    bool is_food() const { return m_food; }
    bool is_exercise() const { return m_exercise; }
    int related() const { return m_related; }
    const std::vector<std::string>& categories() const { return m_category; }
    bool exclude_mode() const { return m_exclude; }
    int period() const { return m_period; }
    bool show_home() const { return m_showHome; }
    bool show_graph() const { return m_showGraph; }
    int ranking() const { return m_ranking; }
    const HVDate& dismiss_date() const { return m_dismiss; }
    int scope() const { return scope_code(m_food, m_exercise); }
    // Gives a target without an order its object id as order (marking it).
    int order();

    // Each marks the target only on a change and clears its one-shot skip.
    void set_name(const std::string& name);
    void set_value_id(int valueId);
    void set_units(int units);
    void set_calculated(bool flag);
    void set_minimum(double perDay);
    void set_maximum(double perDay);
    // The range a calculated target takes from the profile. It is worked out
    // again at every update pass and not kept in the file, so it marks nothing:
    // otherwise every opening of a file would count every such target as changed.
    void set_calculated_range(double minimum, double maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    void set_food(bool flag);
    void set_exercise(bool flag);
    void set_related(int targetId);
    void set_categories(const std::vector<std::string>& categories);
    void set_exclude_mode(bool flag);
    // Quiet: a temporary change, stored without marking or clearing the skip.
    void set_period(int period, bool quiet);
    void set_order(int order);
    void set_show_home(bool flag);
    void set_show_graph(bool flag);
    void set_ranking(int ranking);
    void set_dismiss_date(const HVDate& date);
    // Food for an odd code, exercise above 1; leaves the skip as it is.
    void set_scope(int scope);
    // A total over the period, stored per day.
    void set_period_minimum(double total);
    void set_period_maximum(double total);

    static int scope_code(bool food, bool exercise) { return (food ? 1 : 0) + (exercise ? 2 : 0); }
    static HVIdString& target_scope_choices(HVIdString& out);
    static HVIdString& target_period_choices(HVIdString& out);
    // Sorting by order: b stands before a.
    static int compare_target_order(const HVDCalTarget* a, const HVDCalTarget* b);

    std::string period_unit_text() const;
    bool is_whole_period() const;
    // A daily goal balanced over a week, month or year.
    bool is_balanced_period() const;
    double period_minimum() const;
    double period_maximum() const;
    HVDateSlot balance_slot(const HVDate& date) const;
    HVDateSlot whole_period_slot(const HVDate& date) const;
    HVDateSlot period_so_far(const HVDate& date) const;

    bool applies_to(bool food, bool exercise, const std::string& category) const;
    void include_category(const std::string& category);
    void exclude_category(const std::string& category);
    // include_category or exclude_category as a stored change: outside an edit
    // cycle nothing else marks the target, so a change is marked here for the
    // session file and the next save. Answers whether the target changed.
    bool change_category(const std::string& category, bool include);
    bool list_counts_daily() const;
    bool list_counts_day_so_far() const;

    // Filled by the manager's recalculation on every update pass; never stored.
    double m_periodTotal = 0;
    double m_periodMinimum = -1;
    double m_periodMaximum = -1;
    double m_periodExpected = 0;
    double m_weekTotal = 0;
    double m_weekMinimum = -1;
    double m_weekMaximum = -1;
    double m_weekExpected = 0;

private:
    // The days a per-day amount is multiplied by for the period's total.
    int period_days() const;
    bool list_counts(const std::string& category) const;
    bool listed(const std::string& category) const;
    void remove_category(const std::string& category);
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version);

    std::string m_name;
    int m_value;
    int m_units;
    bool m_calculated;
    double m_minimum;
    double m_maximum;
    bool m_food;
    bool m_exercise;
    int m_related;
    std::vector<std::string> m_category;
    bool m_exclude;
    int m_period;
    int m_order;
    bool m_showHome;
    bool m_showGraph;
    int m_ranking;
    HVDate m_dismiss;
};

#endif
