#ifndef HVDATEEXPTERM_H
#define HVDATEEXPTERM_H

#include <iosfwd>
#include <string>

class HVDateDetails;
class HVRepeatConfig;

// One step of a date expression: set a field, add an amount, move to a work
// day, change the zone or mark a group of alternatives.
class HVDateExpTerm {
public:
    enum Type {
        SetMicro = 0,
        SetSecond = 1,
        SetMinute = 2,
        SetHour = 3,
        SetDay = 4,
        SetWeekday = 5,
        SetWeek = 6,
        SetMonth = 7,
        SetYear = 8,
        AddMicro = 9,
        AddSecond = 10,
        AddMinute = 11,
        AddHour = 12,
        AddDay = 13,
        WorkDay = 14,
        Fixed = 15,
        AddWeek = 16,
        AddMonth = 17,
        AddYear = 18,
        Now = 19,
        Today = 20,
        Tomorrow = 21,
        Yesterday = 22,
        Relative = 23,
        Zone = 24,
        Dst = 25,
        Am = 26,
        Pm = 27,
        EndOfTime = 28,
        ChoiceOpen = 29,
        ChoiceOr = 30,
        ChoiceClose = 31,
        Invalid = 32,
        NoTerm = 33
    };

    // Day steps one work-day term may take before it gives up.
    static const int s_maxWorkDaySteps = 10000;

    HVDateExpTerm(int type, int value = 0, const std::string& tag = std::string());
    HVDateExpTerm(const HVDateExpTerm& other);
    HVDateExpTerm& operator=(const HVDateExpTerm& other);
    virtual ~HVDateExpTerm();
    virtual void dump(std::ostream& out, int indent = 0) const;

    bool operator==(const HVDateExpTerm& other) const;
    bool operator!=(const HVDateExpTerm& other) const { return !(*this == other); }

    // The term's piece of the expression text; the neighbours' types decide
    // the separators ("23:59", " 3/Jun/2024").
    std::string to_text(int previousType, int nextType) const;

    // Applies the term to the broken-down time. Returns HVErrC_ok, or
    // HVErrC_okNotFinished when a Fixed term finds a day that is no work day.
    // *steps counts the day steps taken, for the caller's cost bound.
    int apply(HVDateDetails& d, HVRepeatConfig* config, long* steps = nullptr) const;
    // Whether the term sets a day that d's month lacks: a day of the month beyond its
    // length, or a fifth weekday it does not have.
    bool names_missing_day(const HVDateDetails& d) const;

    int m_type;
    int m_value;
    std::string m_tag;

private:
    bool is_work_day(HVDateDetails& d, HVRepeatConfig* config) const;
    void move_to_work_day(HVDateDetails& d, HVRepeatConfig* config, long* steps) const;
    void add_months(HVDateDetails& d) const;
    void set_weekday(HVDateDetails& d) const;
    void set_day_from_end(HVDateDetails& d) const;
    void set_dst(HVDateDetails& d) const;
    std::string day_text(int previousType, int nextType) const;
    std::string weekday_text() const;
    std::string zone_text() const;
    std::string add_text() const;
};

// SetWeekday value of the index-th given weekday of a month (index 0 first,
// 4 fifth, 5 last; weekday 0 = Sunday).
int nth_weekday_code(int index, int weekday);

#endif
