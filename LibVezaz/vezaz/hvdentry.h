#ifndef HVDENTRY_H
#define HVDENTRY_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvsystemkeys.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvprogress.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibVezaz/vezaz/hvcalcpair.h"
#include "LibVezaz/vezaz/hvdentryseldom.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class HVDateRepeat;
class HVDBNote;

// The names under which an entry's members are read and set as fields; the
// vezaz names its system variables after them too.
namespace HVEntryField {
inline constexpr char Id[] = "Id";
inline constexpr char Spec[] = "Spec";
inline constexpr char Title[] = "Title";
inline constexpr char Details[] = "Details";
inline constexpr char Children[] = "Children";
inline constexpr char EntryType[] = "EntryType";
inline constexpr char StartTime[] = "Start_Time";
inline constexpr char EndTime[] = "End_Time";
inline constexpr char StartAfter[] = "Start_After";
inline constexpr char DueDate[] = "Due_Date";
inline constexpr char Duration[] = "Duration";
inline constexpr char Remaining[] = "Remaining";
inline constexpr char Complete[] = "Complete";
inline constexpr char IsComplete[] = "IsComplete";
inline constexpr char IsActive[] = "IsActive";
inline constexpr char Priority[] = "Priority";
inline constexpr char TimeType[] = "TimeType";
inline constexpr char Bookmark[] = "Bookmark";
inline constexpr char Preserve[] = "Preserve";
inline constexpr char Repeating[] = "Repeating";
inline constexpr char RepeatStart[] = "Repeat_Start";
inline constexpr char RepeatDue[] = "Repeat_Due";
inline constexpr char BeginRepeating[] = "Begin_Repeating";
inline constexpr char FinishRepeating[] = "Finish_Repeating";
inline constexpr char ExcludeRepeating[] = "Exclude_Repeating";
inline constexpr char TotalDuration[] = "TotalDuration";
inline constexpr char TotalRemaining[] = "TotalRemaining";
inline constexpr char Spent[] = "Spent";
inline constexpr char AutoProgress[] = "AutoProgress";
inline constexpr char DependTitle[] = "Depend_Title";
inline constexpr char PreventOtherDepend[] = "Prevent_Other_Depend";
inline constexpr char PreventDepend[] = "Prevent_Depend";
inline constexpr char Resource[] = "Resource";
inline constexpr char BaselineDuration[] = "Baseline_Duration";
inline constexpr char BaselineStart[] = "Baseline_Start";
inline constexpr char BaselineEnd[] = "Baseline_End";
inline constexpr char BaselineProgress[] = "Baseline_Progress";
inline constexpr char AutoBaseline[] = "Auto_Baseline";
inline constexpr char Command[] = "Command";
inline constexpr char ExecCommand[] = "ExecCommand";
inline constexpr char Report[] = "Report";
}  // namespace HVEntryField

// The stored record every dated thing of the vezaz derives from. The kind
// letter tells the entry classes apart where code holds a plain entry; each
// subclass writes the entry part under a tag prefix of its own.
class HVDEntry : public HVDBObject, public HVRepeatConfig {
public:
    HVDEntry();
    HVDEntry(const HVDEntry& source);
    HVDEntry& operator=(const HVDEntry&) = delete;
    ~HVDEntry() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVObject::register_class;
    // Runs remap_id, which subclasses extend with their own ids.
    int replace_id(int oldId, int newId) override;
    bool applies_child_specs() const override;
    const std::string& display_name() const override;
    std::string system_value(const std::string& name, const std::string& assoc) const final;
    const HVSystemKeys* system_keys() const final;
    std::string system_value_at(int key, const std::string& name, const std::string& assoc) const final;
    void append_system_value_at(int key, const std::string& name, const std::string& assoc,
                                std::string& out) const final;
    // A value handed over reaches the fields through set_field alone, final
    // here: the entry's keys tell the fit which values it takes nothing of.
    void on_variable_set(const std::string& tag, const std::string& value) final;
    void on_association_set(const std::string& name, const std::string& assoc,
                            const std::string& value) final;
    bool validate_value(const std::string& name, const std::string& assoc,
                        const std::string& value, std::string& error) const override;
    bool matches_note(HVDBNote* note) override;

    // Operations the entry adds.
    virtual char kind() const;
    virtual int complete(const HVDate& when);
    virtual bool is_acknowledged() const;
    // True only for entries that carry an amount of money.
    virtual bool has_amount() const;
    // The rule of a repeating entry; a plain entry answers an empty rule.
    virtual const HVDateRepeat& repeat() const;
    virtual HVDateRepeat& repeat();
    // Whether the entry sequence dialog offers its second option.
    virtual bool offers_sequence_option() const;
    // Called after a field setter changed the time slot or the planned duration.
    virtual void time_changed();
    // In the person and time-type references; subclasses call it first.
    virtual int remap_id(int oldId, int newId);

    // Named fields and quick notes (hvdentryfields.cpp).
    std::string field_text(const std::string& name, const std::string& assoc) const;
    // The key of a field's name, which field_text_at answers as field_text
    // answers the name (every name outside the fields has the key of none).
    static int field_key(const std::string& name);
    std::string field_text_at(int key) const;
    // The same text put after what out holds.
    void append_field_text_at(int key, std::string& out) const;
    // The texts of the resolved tags' fields, in turn, each put after what
    // out holds and its end noted in ends, as append_field_text_at gives them.
    void append_field_texts_at(const HVSystemKeys::Resolved* const* tags, std::size_t count, std::string& out,
                               std::vector<std::uint32_t>& ends) const;
    void set_field(const std::string& name, const std::string& assoc, const std::string& value);
    bool check_field(const std::string& name, const std::string& assoc, const std::string& value,
                     std::string& error) const;
    bool apply_note(HVDBNote& note);
    static bool check_date_value(const std::string& name, const std::string& value,
                                 std::string& error);

    static int create(HVObject** out, const HVObject* source);
    void assign(const HVDEntry& source);
    int copy_fields(const HVDEntry& source);
    void clear(bool all);

    const HVDateSlot& time() const { return m_time.orig; }
    int person_id() const { return m_person.orig; }
    const std::string& summary() const { return m_summary; }
    const std::string& text() const { return m_text; }
    bool is_complete() const;
    bool bookmark() const { return m_bookmark; }
    bool preserve() const { return m_preserve; }
    const HVDate& ack_time() const { return seldom().m_ackTime; }
    int child_count() const { return seldom().m_children.size(); }

    // The fields nearly every entry leaves as made, as they stand; the made
    // ones while the entry never changed any.
    const HVDEntrySeldom& seldom() const { return m_seldom ? *m_seldom : HVDEntrySeldom::made(); }
    // The same, made for the entry, to change them.
    HVDEntrySeldom& seldom_to_change();
    bool has_seldom_part() const { return m_seldom != nullptr; }

    void set_summary(const std::string& text);
    void set_text(const std::string& text);
    void set_person_id(int id);
    // The person handed down by the record above. An entry that never had one
    // (as a file without it reads) takes it as read, with no change to note;
    // one that had a person takes the new one as set_person_id does.
    void take_person_from_above(int id);
    void set_time(const HVDateSlot& slot);
    void set_bookmark(bool flag);
    void set_preserve(bool flag);
    void acknowledge();

    // First after the bases: the slot's stored dates then lie in the second
    // cache line of a transaction (which starts on a line), and a walk over
    // all records reads them.
    HVCalcPair<HVDateSlot> m_time;
    HVCalcPair<int> m_person;
    // The person of an entry as made, before any is set or read.
    static constexpr int kPersonUnset = -2;
    // Set (to not set) by the evaluation of every new entry.
    HVCalcPair<HVDate> m_start;
    HVCalcPair<HVDate> m_due;

protected:
    // Marks the record changed at the caller's location with the time now.
    void mark_changed(const std::string& location);
    bool hands_values_to_fields() const override;

    // Subclasses read older stored forms straight into these.
    std::string m_summary;
    std::string m_text;

    // A date's text from a walk over the entries (the line's escaping off), read
    // as the date's typed value reads it.
    static void read_date_text(std::string_view text, HVDate& date) { HVDate::read_value_text(text, date); }

private:
    int read_fields(const std::string& prefix, int version);
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version);
    void set_time_field(bool start, const std::string& value);
    static HVDate parse_date_text(const std::string& value);
    // The text of the field of the key (hvdentryfields.cpp alone uses it).
    template <class Out>
    inline void append_field(int key, const HVDEntrySeldom& rare, Out& out) const;

    std::unique_ptr<HVDEntrySeldom> m_seldom;

protected:
    // Subclasses read older stored forms straight into these too. Last: a
    // subclass's first small members fill the room after them.
    bool m_bookmark;
    bool m_preserve;
};

#endif
