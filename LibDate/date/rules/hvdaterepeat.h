/*
 * Keeps a repetition rule as plain fields and turns it into two date expressions: one steps from
 * an occurrence to the next, the other finds the other end of an occurrence. next_after,
 * occurrence_slot and list_occurrences compile these on demand when m_state is 0. An occurrence
 * that falls in the exclusions is not returned but becomes the starting point of the next step. A
 * listing that begins at its window first looks for a starting point before it, so that
 * occurrences early in the first period are not stepped over.
 */
#ifndef HVDATEREPEAT_H
#define HVDATEREPEAT_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/dateset/hvdateset.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVIdString;
class HVRepeatConfig;

// The repetition rule of a record: how often it recurs, on which days and at which
// times, from when until when, which days are left out and how the other end of each
// occurrence is found. Stored as one compact text ("T=3@N=1@D=1,3@A=32400;").
class HVDateRepeat : public HVObject {
public:
    // Rule types (m_type).
    enum Type {
        // The order counts: uses_interval, uses_times and uses_days test ranges of these values,
        // and the table of largest steps is indexed by type - 1.
        NotRepeating = 0, Seconds = 1, Days = 2, Weeks = 3, Months = 4, Years = 5,
        Expression = 6, SetDates = 7, Choice = 8
    };
    // Work-day modes of work_rule.
    enum WorkMode { WorkNone = 0, WorkNext = 1, WorkOnly = 2, WorkIfAvailable = 3 };
    // Offset kinds of offset_kind.
    enum OffsetKind { OffsetDuration = 0, OffsetDaysAt = 1, OffsetEndOfLast = 2,
                      OffsetOpen = 3, OffsetByExpression = 4 };
    // Fixed bits (m_fixed).
    enum FixedBit { FixedType = 0, FixedExpression = 1, FixedOffsetExpression = 2,
                    FixedBegin = 3, FixedEnd = 4, FixedExclusions = 5 };

    static const HVDateRepeat s_default;

    HVDateRepeat();
    HVDateRepeat(const HVDateRepeat& other);
    ~HVDateRepeat() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVDateRepeat& operator=(const HVDateRepeat& other);
    bool operator==(const HVDateRepeat& other) const;
    bool operator!=(const HVDateRepeat& other) const { return !(*this == other); }

    static int create(HVObject** out, const HVObject* source);
    // Mode must stay within 0 to 7, as flags start at bit 3, where has_no_times reads two bits:
    // mode 2 with flags 1 gives 10, and (10 >> 3) & 3 is 1.
    static int make_capabilities(int mode, int flags) { return mode + 8 * flags; }

    // Construction and clearing.
    void reset();
    void clear_rule();
    void clear_slots();

    // Setters; each discards the compiled state when it changes what compilation reads.
    void set_type(int type);
    void set_type_checked(int type);
    void set_interval(int interval);
    void step_interval(int delta);
    void set_days(const std::vector<int>& days);
    void set_times(const std::vector<HVDuration>& times);
    void set_dates(const std::vector<HVDate>& dates);
    void set_work(int mode, int listId);
    void set_begin(const HVDate& begin, bool fixed);
    void set_end(const HVDate& end, bool fixed);
    void set_exclusions(const HVDateSet& exclusions);
    void exclude_day(const HVDate& day);
    void exclude_range(const HVDateSlot& range);
    void set_expression(const std::string& text, bool fixed);
    void set_offset_expression(const std::string& text, bool fixed);
    void set_offset_by_expression(const std::string& text);
    void set_offset_open();
    void set_offset_duration(const HVDuration& duration);
    int set_offset_days_at(const HVDuration& timeOfDay, int days);
    void clear_offset();
    void set_fixed(bool fixed);
    int configure(HVRepeatConfig* config);
    int validate();
    int prune_exclusions();

    // Queries.
    int type() const { return m_type; }
    int interval() const { return m_interval; }
    const std::vector<int>& days() const { return m_days; }
    const std::vector<HVDuration>& times() const { return m_at; }
    const std::vector<HVDate>& dates() const { return m_set; }
    const HVDate& begin() const { return m_begin; }
    const HVDate& end() const { return m_end; }
    const HVDateSet& exclusions() const { return m_exclude; }
    int offset() const { return m_offset; }
    int capabilities() const { return m_capabilities; }
    bool is_compiled() const { return m_state == 1; }
    bool is_repeating() const { return m_type != NotRepeating; }
    bool is_choice() const { return m_type == Choice; }
    bool uses_interval() const { return m_type >= Seconds && m_type <= Years; }
    bool uses_times() const { return m_type >= Days && m_type <= Years; }
    bool uses_days() const { return m_type >= Weeks && m_type <= Years; }
    bool is_expression() const { return m_type == Expression; }
    bool is_set_dates() const { return m_type == SetDates; }
    bool uses_offset() const { return uses_interval() || m_type == SetDates; }
    bool uses_offset_expression() const;
    bool uses_range() const { return m_type >= Seconds && m_type <= Expression; }
    int offset_mode() const;
    bool has_no_times() const { return ((m_capabilities >> 3) & 3) == 1; }
    int offset_kind(HVDuration* duration = nullptr, int* days = nullptr) const;
    void work_rule(int* mode, int* listId) const;
    bool is_fixed(int bit) const { return (m_fixed >> bit) & 1; }
    const std::string& expression() const { return m_exp; }
    const std::string& offset_expression() const { return m_offsetExp; }
    std::string expression_text() const;
    std::string offset_expression_text() const;
    double period_days() const;

    // Text form.
    std::string write_text() const;
    int read_text(const std::string& text);

    // Compilation and occurrences.
    int compile(HVRepeatConfig* config);
    // Gives end_of_time for a rule that does not repeat, and from itself when the search ends
    // inside the exclusions, so a loop must check that the result is later than from.
    HVDate next_after(const HVDate& from, HVRepeatConfig* config);
    HVDate next_not_excluded(const HVDate& from, HVDateExp& exp, HVRepeatConfig* config);
    HVDateSlot occurrence_slot(const HVDate& previous, const HVDate& start,
                               const HVDate& previousEnd, HVRepeatConfig* config);
    // A valid current goes first and counts towards maximum. Occurrences before m_begin are walked
    // but not listed, because later ones are stepped from them.
    int list_occurrences(const HVDateSlot& current, const HVDateSlot& window, int maximum,
                         HVRepeatConfig* config, std::vector<HVDateSlot>& out);
    // With checkOnly the result says whether the rule differs from the slot, and nothing changes;
    // without it, true means the rule was aligned. False also comes back when the type, or several
    // times and days together, cannot follow one slot. Month days from the 29th on are counted
    // from the month's end: 31 January gives 30 - 31 = -1.
    bool sync_offset_with_slot(const HVDateSlot& slot, bool checkOnly);
    // Returned as it stands: unlike next_after, this does not compile first.
    const HVDateExp& compiled_expression() const { return m_expr; }
    const HVDateExp& compiled_offset_expression() const { return m_offsetExpr; }

    // Descriptions.
    std::string description(HVRepeatConfig* config) const;
    std::string offset_text() const;
    std::string range_text(bool withExclusions) const;
    std::string work_text(bool sentence, HVRepeatConfig* config) const;
    std::string days_text() const;
    std::string exclusions_text() const;
    std::string unit_text() const;
    static std::string month_day_text(int code);
    static std::string year_day_text(int code);
    HVIdString day_choices(int type, bool weeks) const;
    static HVIdString type_choices();

private:
    friend class HVDateRepeatReader;

    void discard_compiled() { clear_slots(); }
    void set_fixed_bit(int bit, bool fixed);
    // Opens a choice that add_trail_times closes, so the two go as a pair around the step. With
    // 09:00 and 13:00, the choice is 13:00 the same day, or a step and then 09:00; the earliest
    // later date wins.
    void add_lead_times(HVDateExp& exp) const;
    void add_trail_times(HVDateExp& exp) const;
    // Appends to m_expr, so compile clears it first. For weeks, months and years stepWork acts
    // before the day is set, while trailWork acts on the finished day and time.
    void compile_occurrences(const HVDateExp& stepWork, const HVDateExp& trailWork);
    void compile_offset();
    // With interval 3, begin in period 10 and the window in period 12, the result is 1: a second
    // before period 11 starts lies in period 10, which is in step.
    int periods_back_to_walk(const HVDate& from) const;
    // Taking off one microsecond keeps the point before the window: 120 seconds after begin with
    // interval 60 gives begin + 60, whose next step is the window's start itself.
    HVDate seconds_walk_point(const HVDate& from) const;
    // Whether each occurrence's offset is found from the occurrence before it.
    bool offset_reaches_back() const;
    HVDate first_walk_point(const HVDate& from, HVRepeatConfig* config, HVDate* next, bool* nextKnown);
    std::string times_text() const;
    std::string set_dates_text() const;
    std::string work_list_name(int listId, HVRepeatConfig* config) const;

    int m_type;
    int m_interval;
    std::vector<int> m_days;
    std::vector<HVDuration> m_at;
    // Only dates later than the moment of compiling enter the expression.
    std::vector<HVDate> m_set;
    int m_work;
    int m_offset;
    HVDate m_begin;
    HVDate m_end;
    HVDateSet m_exclude;
    std::string m_exp;
    std::string m_offsetExp;
    int m_capabilities;
    int m_fixed;
    int m_state;
    std::vector<HVDateSlot> m_slots;
    std::vector<HVDateSlot> m_backSlots;
    HVDateExp m_expr;
    // Evaluated from the occurrence's own start when relative to "TIME", otherwise from the
    // previous occurrence.
    HVDateExp m_offsetExpr;
};

// Day codes of month and year rules.
void split_month_weekday_code(int code, int* n, int* weekday);
int make_year_day_code(int month, int monthDayCode);
int make_year_week_code(int week, int weekday);
// True for a week code (first = week, second = weekday); false for a month code
// (first = month, second = month-day code).
bool split_year_day_code(int code, int* first, int* second);

// "Every day", "Every 3 days".
std::string every_text(int count, const std::string& unit);

#endif
