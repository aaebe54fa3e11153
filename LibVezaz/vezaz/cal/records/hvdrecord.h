#ifndef HVDRECORD_H
#define HVDRECORD_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <iosfwd>
#include <string>

class HVCalMgr;
class HVDate;

// Serves of one food eaten or one exercise done at the entry's time within a
// meal slot: the stored input, or a one-off copy used by this record alone; a
// planned record is not eaten or done yet. Kind 'R', filed under "x".
class HVDRecord : public HVDEntry {
public:
    HVDRecord(const HVDate& time, int mealId, int inputId, int quantity, HVDInput* oneOff, bool planned);
    HVDRecord(const HVDRecord& other);
    HVDRecord& operator=(const HVDRecord&) = delete;
    ~HVDRecord() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    int replace_id(int oldId, int newId) override;
    bool uses_specs() const override;
    char kind() const override;

    // A new record for reading has no time, no ids and no serves until read.
    static int create(HVObject** out, const HVObject* source);
    void copy_fields(const HVDRecord& other);

    int meal_id() const { return m_mealId; }
    int input_id() const { return m_inputId; }
    double quantity() const { return m_quantity; }
    bool is_planned() const { return m_planned; }
    HVDInput* one_off_input() const { return m_oneOff.size() > 0 ? m_oneOff.at(0) : nullptr; }
    // The one-off input's id when there is one, else the stored input's.
    int used_input_id() const;

    void set_meal_id(int mealId);
    void set_planned(bool flag);
    void set_quantity(double quantity);
    // A stored input (id 0 or more) drops the one-off copy.
    void set_input_id(int inputId);
    // The record's own copy of the input; the stored input id becomes -1.
    void set_one_off_input(const HVDInput& input);
    // Another input's details for the one-off copy, keeping the record's amounts.
    void replace_one_off(const HVDInput& input, HVCalMgr* manager);

private:
    HVDRecord();
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version,
                         HVDate& time);

    int m_mealId;
    int m_inputId;
    double m_quantity;
    HVPtrArray<HVDInput> m_oneOff;
    bool m_planned;
};

#endif
