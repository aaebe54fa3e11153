#ifndef HVDEVENT_H
#define HVDEVENT_H

#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <iosfwd>
#include <string>

class HVDate;
class HVObject;

// A dated entry with a time slot and an optional repeat rule: an appointment,
// a birthday, a day to remember. The event owns its rule.
class HVDEvent : public HVDEntry {
public:
    HVDEvent();
    HVDEvent(const HVDEvent& source);
    HVDEvent& operator=(const HVDEvent&) = delete;
    ~HVDEvent() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVDEntry::register_class;
    char kind() const override;
    // Done for now: a repeating event moves on to its next occurrence after
    // when and starts again at 0 percent.
    int complete(const HVDate& when) override;
    // True when no reminder of the event is due now.
    bool is_acknowledged() const override;
    HVDateRepeat& repeat() override;
    const HVDateRepeat& repeat() const override;

    int default_capabilities() const override;

    bool is_past() const;

    static int create(HVObject** out, const HVObject* source);
    // The pointer-array sort's callback: 1 when a's stored time slot is
    // before b's (by start, then by end).
    static int by_time(const HVDEntry* a, const HVDEntry* b);

private:
    int read_rule(const std::string& prefix);
    int write_rule(std::ostream* out, const std::string& prefix);

    HVDateRepeat m_repeat;
};

#endif
