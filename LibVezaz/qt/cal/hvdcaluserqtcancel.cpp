// The dialog's making, and what it may change kept at opening so that Cancel can put it back.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/qt/cal/hvdcaluserqt.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"
#include "LibVezaz/vezaz/hvvezaz.h"

// The kept values are copies, and each target is a separate copy of its own, so edits to the live
// data leave them untouched. The constructor fills this once, and restore_opening only reads it.
struct HVDCalUserQt::Opening {
    std::string name;
    bool male;
    HVDate birthDate;
    HVDate pregnantDue;
    int activity;
    int bmrMethod;
    HVDTracker tracker;
    HVDWeightGoal goal;
    HVDCalFast fast;
    std::vector<std::unique_ptr<HVDCalTarget>> targets;
};

HVDCalUserQt::HVDCalUserQt(HVVezaz* vezaz, QWidget* parent)
    : HVDialogQt(parent),
      m_vezaz(vezaz),
      m_heightMeasurement(nullptr),
      m_weightMeasurement(nullptr),
      m_filling(false),
      m_drawn(false),
      m_okButton(nullptr) {
    setupUi();
    wire();
    take_opening();
}

// The destructor is defined here because m_opening is a unique_ptr to Opening, which is a complete
// type only in this file.
HVDCalUserQt::~HVDCalUserQt() {}

void HVDCalUserQt::take_opening() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const HVCalData& data = *manager->cal_data();
    // The braces fill Opening by position, so a member added to the struct needs its value at the
    // same place here. The targets start empty and are copied in below.
    m_opening.reset(new Opening{data.m_name, data.m_male, data.m_birthDate, data.m_pregnantDue, data.m_activity,
                                data.m_bmrMethod, data.m_tracker, data.m_goal, data.m_fast, {}});
    for (int i = 0; i < manager->target_count(); ++i)
        if (const HVDCalTarget* target = manager->target_at(i))
            m_opening->targets.emplace_back(new HVDCalTarget(*target));
}

// The values go back without new marks: whatever the dialog changed is marked
// already, so the next save writes the values put back.
int HVDCalUserQt::restore_opening() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    HVCalData& data = *manager->cal_data();
    const Opening& o = *m_opening;
    data.m_name = o.name;
    data.m_male = o.male;
    data.m_birthDate = o.birthDate;
    data.m_pregnantDue = o.pregnantDue;
    data.m_activity = o.activity;
    data.m_bmrMethod = o.bmrMethod;
    data.m_tracker = o.tracker;
    data.m_goal = o.goal;
    data.m_fast = o.fast;
    // Targets are matched by id, not by position. One that has gone since the opening is skipped.
    for (const std::unique_ptr<HVDCalTarget>& saved : o.targets)
        if (HVDCalTarget* target = manager->find_target(saved->id())) target->copy_values(*saved);
    // An id whose object is no longer live is passed over. The step hands an object back through
    // copy, and it is freed here.
    for (int id : m_createdIds) {
        if (!m_vezaz->find_live_object(id)) continue;
        HVDBObject* copy = nullptr;
        if (is_error(m_vezaz->delete_object_step(id, &copy, true))) return trace_error(HV_LOCATION);
        delete copy;
    }
    m_createdIds.clear();
    // These may point at measurements just deleted, so they are cleared before anything can use
    // them again.
    m_heightMeasurement = nullptr;
    m_weightMeasurement = nullptr;
    manager->maintenance()->records_changed();
    return HVErrC_ok;
}
