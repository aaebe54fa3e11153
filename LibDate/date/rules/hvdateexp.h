#ifndef HVDATEEXP_H
#define HVDATEEXP_H

#include "LibDate/date/rules/hvdateexpterm.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDate;
class HVDateDetails;
class HVDuration;
class HVRepeatConfig;

// A date expression such as "Now +6Hours 23:59": an ordered list of terms
// applied to a starting time. Owners keep the text; the parser
// (hvdateexpparser.h) turns it into terms.
class HVDateExp {
public:
    // Passes of an expression whose Fixed term keeps finding no work day.
    static const int s_maxPasses = 1000;

    HVDateExp();
    HVDateExp(const HVDateExp& other);
    HVDateExp& operator=(const HVDateExp& other);
    virtual ~HVDateExp();
    virtual void dump(std::ostream& out, int indent = 0) const;

    bool operator==(const HVDateExp& other) const;
    bool operator!=(const HVDateExp& other) const { return !(*this == other); }

    // Appends a term; a Relative term makes its tag the expression's marker.
    void add_term(int type, int value = 0, const std::string& tag = std::string());
    void append(const HVDateExp& other);
    void clear();
    // Repeat rules keep their days in code order, which is not their order in a
    // month (the last day before the 1st Sunday): in their compiled expressions
    // the earliest later alternative of a group wins instead of the first.
    void set_earliest_choice(bool earliest) { m_earliestChoice = earliest; }
    // Rules by month or year list a day only in the periods that have it: in their
    // compiled expressions a day of the month that the month lacks (the 31st in April,
    // a fifth Friday) ends the pass, which goes on from there into the next period.
    void set_strict_days(bool strict) { m_strictDays = strict; }
    // SetHour, SetMinute and SetSecond of the whole seconds of a time of day.
    void add_time_terms(const HVDuration& timeOfDay);

    int size() const { return static_cast<int>(m_term.size()); }
    const HVDateExpTerm& term(int index) const { return m_term[index]; }
    // Tag of the last Relative term added, empty when none.
    const std::string& relative() const { return m_relative; }

    std::string to_text() const;

    // The expression applied to the base (in the base's own zone), or to now
    // in the default zone when the base is not valid. The configuration
    // answers the work-day tests and may be null (Monday to Friday then).
    HVDate& evaluate(HVDate& result, const HVDate& base, HVRepeatConfig* config) const;
    // Terms first .. end - 1 applied to a broken-down time.
    HVDate& evaluate_range(HVDate& result, const HVDateDetails& from, HVRepeatConfig* config,
                           int first, int end) const;

private:
    struct Budget;
    HVDate& evaluate_range(HVDate& result, const HVDateDetails& from, HVRepeatConfig* config,
                           int first, int end, Budget& budget) const;
    int run_pass(HVDateDetails& d, HVRepeatConfig* config, int first, int end, Budget& budget,
                 bool& missingDay) const;
    int choose_alternative(HVDateDetails& d, HVRepeatConfig* config, int open, int end,
                           Budget& budget) const;

    std::vector<HVDateExpTerm> m_term;
    std::string m_relative;
    bool m_earliestChoice = false;
    bool m_strictDays = false;
};

// Parses the text and evaluates it from the base, or from now in the default
// zone when base is null or not valid. An empty text gives end of time, a text
// the parser rejects gives a date that is not set. This is what a date read
// from a quoted text calls.
HVDate evaluate_date_expression(const std::string& text, HVRepeatConfig* config = nullptr,
                                const HVDate* base = nullptr);

#endif
