#ifndef HVDCALACHIEVEMENT_H
#define HVDCALACHIEVEMENT_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// A stored request to give a target a ranking; the calorie manager applies the
// waiting ones and then drops them. Only read from files or copied.
class HVDCalAchievement : public HVObject {
public:
    HVDCalAchievement();
    HVDCalAchievement(const HVDCalAchievement& other);
    HVDCalAchievement& operator=(const HVDCalAchievement&) = delete;
    ~HVDCalAchievement() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);

    int target_id() const { return m_targetId; }
    int i() const { return m_i; }
    int ranking() const { return m_ranking; }

private:
    int m_targetId;
    int m_i;
    int m_ranking;
};

#endif
