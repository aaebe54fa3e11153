// The page of the values recorded daily or during the day: its two pick lists and their apply.
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/qt/cal/hvcaltrackervalues.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalnames.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString tr_text(const char* text) { return QCoreApplication::translate("HVDCalDailyQt", text); }

bool counts(const HVDCalTarget* target, const std::string& category) {
    return target->applies_to(false, true, category);
}

// A tracker value is listed even when its target is in neither category, so that it can be ticked
// a first time: a Steps target (180) then shows up unticked in both lists. Any other target drops
// out at the redraw after both its categories are taken away.
bool listed(const HVDCalTarget* target) {
    return counts(target, HVCalName_Daily) || counts(target, HVCalName_DaySoFar) ||
           hvcaltracker::is_tracker_value(target->value_id());
}

// The user's change wins over what the target holds; a target without a change shows its held
// state.
bool shown_tick(const std::map<int, bool>& changes, int targetId, bool held) {
    const auto change = changes.find(targetId);
    return change == changes.end() ? held : change->second;
}

HVSelectListQt* new_list(QWidget* parent, const char* name) {
    auto* list = named(new HVSelectListQt(parent), name);
    list->setColumnCount(2);
    return list;
}

}  // namespace

// Until set_vezaz gives the page a vezaz, update_display and apply do nothing and report success.
HVDCalDailyQt::HVDCalDailyQt(QWidget* parent) : HVWidgetQt(parent), m_vezaz(nullptr) { setup_ui(); }

HVDCalDailyQt::~HVDCalDailyQt() = default;

void HVDCalDailyQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDCalDailyQt");
    resize(421, 398);
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mainFrame = new_raised_frame(this, "mainFrame");
    verticalLayout->addWidget(mainFrame);
    verticalLayout_2 = named(new QVBoxLayout(mainFrame), "verticalLayout_2");
    dailyLabel = named(new HVLabelQt(mainFrame), "dailyLabel");
    dailyLabel->setWordWrap(true);
    verticalLayout_2->addWidget(dailyLabel);
    dailyList = new_list(mainFrame, "dailyList");
    verticalLayout_2->addWidget(dailyList);
    dayLabel = named(new QLabel(mainFrame), "dayLabel");
    dayLabel->setWordWrap(true);
    verticalLayout_2->addWidget(dayLabel);
    dayList = new_list(mainFrame, "dayList");
    verticalLayout_2->addWidget(dayList);
    retranslate_ui();
    // Qt connects these slots by object name, so this comes after the widgets have been created
    // and named.
    QMetaObject::connectSlotsByName(this);
}

void HVDCalDailyQt::retranslate_ui() {
    setWindowTitle(tr_text("Form"));
    dailyLabel->setText(tr_text(
        "<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">Daily Values</span></p>"
        "<p>You can record values that are recorded at the end of each day (i.e. for fitness trackers).   "
        "Tick the values that you want to record each day.</p></body></html>"));
    dayLabel->setText(tr_text("Tick these values if you want to update them during the day."));
    for (HVSelectListQt* list : {dailyList, dayList}) list->setHeaderLabels({tr_text("Include"), tr_text("Value")});
}

std::ostream& HVDCalDailyQt::dump(std::ostream& out, int indent) const {
    HVDump d("DailyQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDCalDailyQt::set_vezaz(HVVezaz* vezaz) {
    m_vezaz = vezaz;
    return HVErrC_ok;
}

int HVDCalDailyQt::update_display() {
    if (m_vezaz == nullptr) return HVErrC_ok;
    const HVCalMgr& manager = *m_vezaz->cal_mgr();
    // A tick the user changed stays through a redraw; the others show the targets as they are now.
    const std::map<int, bool> dailyChanges = user_changes(dailyList, m_drawnDaily);
    const std::map<int, bool> dayChanges = user_changes(dayList, m_drawnDay);
    // Cleared after both calls of user_changes, which compare the ticks with these vectors; the
    // other way round, the user's changes would be lost at each redraw.
    m_shownTargets.clear();
    m_drawnDaily.clear();
    m_drawnDay.clear();
    std::vector<int> dailyTicks, dayTicks;
    dailyList->begin_fill();
    dayList->begin_fill();
    for (int i = 0; i < manager.target_count(); ++i) {
        const HVDCalTarget* target = manager.target_at(i);
        if (target == nullptr || !listed(target)) continue;
        const bool daily = counts(target, HVCalName_Daily);
        const bool day = counts(target, HVCalName_DaySoFar);
        // The rows go in unticked; the ticks are gathered along the way and set together before
        // end_fill.
        dailyList->add_choice(HVId(target->id(), -1, -1), target->name(), false);
        dayList->add_choice(HVId(target->id(), -1, -1), target->name(), false);
        if (shown_tick(dailyChanges, target->id(), daily)) dailyTicks.push_back(target->id());
        if (shown_tick(dayChanges, target->id(), day)) dayTicks.push_back(target->id());
        m_shownTargets.push_back(target->id());
        // The drawn vectors hold the target's own state, not the tick shown, and grow in step with
        // m_shownTargets. Say target 12 is not daily and the user ticks it: after a redraw the
        // tick is kept but its drawn entry is still false, so apply still finds the change. With
        // the shown tick stored here, the two would match and the change would never reach the
        // target.
        m_drawnDaily.push_back(daily);
        m_drawnDay.push_back(day);
    }
    dailyList->set_selected_ids(dailyTicks);
    dayList->set_selected_ids(dayTicks);
    // Both fills are ended before either status is tested, so a failure in the daily list does not
    // leave the day list in the middle of its fill.
    const int dailyStatus = dailyList->end_fill();
    const int dayStatus = dayList->end_fill();
    if (is_error(dailyStatus) || is_error(dayStatus)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Works by index: drawn[i] belongs to m_shownTargets[i], so drawn must be one of the two vectors
// of the last redraw. Before the first redraw there are no targets and the result is empty.
std::map<int, bool> HVDCalDailyQt::user_changes(const HVSelectListQt* list, const std::vector<bool>& drawn) const {
    std::map<int, bool> changes;
    for (size_t i = 0; i < m_shownTargets.size(); ++i) {
        const bool ticked = list->m_tickedIds.contains_id(m_shownTargets[i], -1, -1);
        if (ticked != drawn[i]) changes[m_shownTargets[i]] = ticked;
    }
    return changes;
}

int HVDCalDailyQt::apply_list(const HVSelectListQt* list, const std::vector<bool>& drawn,
                              const std::string& category) {
    const HVCalMgr& manager = *m_vezaz->cal_mgr();
    int changed = 0;
    for (const auto& change : user_changes(list, drawn)) {
        // The id dates from the last redraw; a target that can no longer be found is skipped.
        HVDCalTarget* target = manager.find_target(change.first);
        // A target under another editor's backup would lose the change to that editor's commit or Cancel.
        if (target == nullptr || target->is_locked()) continue;
        // Just a true from change_category counts, which lets apply leave out the refresh when no
        // target was changed.
        if (target->change_category(category, change.second)) ++changed;
    }
    return changed;
}

int HVDCalDailyQt::apply(bool ok) {
    if (!ok || m_vezaz == nullptr) return HVErrC_ok;
    // Both lists are applied before the sum is tested. A target changed in both counts twice,
    // which does not matter because the total is just compared with 0.
    const int changed =
        apply_list(dailyList, m_drawnDaily, HVCalName_Daily) + apply_list(dayList, m_drawnDay, HVCalName_DaySoFar);
    if (changed == 0) return HVErrC_ok;
    HVCalMgr& manager = *m_vezaz->cal_mgr();
    // The page reports no failure of the refresh: the choices are stored already.
    manager.update_input_targets();
    manager.clear_missing_values();
    return HVErrC_ok;
}
