#ifndef HVREPEATCONFIG_H
#define HVREPEATCONFIG_H

#include <iosfwd>
#include <string>

class HVDateDetails;
class HVIdString;

// The owner's side of a repeat rule, mixed into every repeatable record: the
// capabilities of its rules, its named work-day lists and its work-day test.
// Repeat rules and date expressions take it as a pointer that may be null.
class HVRepeatConfig {
public:
    HVRepeatConfig();
    virtual ~HVRepeatConfig();
    // Returns the stream so that a record mixing this in can serve both dumps
    // with one operation.
    virtual std::ostream& dump(std::ostream& out, int indent = 0) const;

    // Whether the day is a work day of the named list (empty: the default
    // list). Every day is, unless an owner says otherwise.
    virtual bool is_work_day(HVDateDetails& day, const std::string& listName);
    // Whether the owner offers work-day rules (the rule editor asks).
    virtual bool has_work_day_lists() const;
    // The owner's named work-day lists, list id -> name.
    virtual HVIdString work_day_list_id() const;
    // Capabilities word of the owner's rules (HVDateRepeat::make_capabilities).
    virtual int default_capabilities() const;
};

#endif
