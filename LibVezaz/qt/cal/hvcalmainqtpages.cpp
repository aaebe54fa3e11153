// The calorie main window's application page and the pages and dialogs it
// opens: targets, meals, weight goal, tracker, daily record, fasting and the
// user's details.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/window/hvapppageqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"
#include "LibVezaz/qt/cal/hvdcalfastqt.h"
#include "LibVezaz/qt/cal/hvdcaltargetlistqt.h"
#include "LibVezaz/qt/cal/hvdcaluserqt.h"
#include "LibVezaz/qt/cal/hvdmeallistqt.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QMenu>

#include <memory>

const char* const HVCalMainQt::kBufferName = "HarvoltNibblaBuffer";

namespace {

// The page over the vezaz in an Ok/Cancel container, run modally.
template <class Page>
int open_in_container(const char* title, HVVezaz* vezaz, QWidget* window) {
    // The unique_ptr keeps the page until the container takes it: when set_vezaz fails the page is
    // destroyed here, and release() gives up ownership just as open_widget is called.
    std::unique_ptr<Page> page(new Page(window));
    if (is_error(page->set_vezaz(vezaz))) return trace_error(HV_LOCATION);
    return HVWidgetContainerQt::open_widget(title, page.release(), false, false, false);
}

}  // namespace

// The slot texts that are not empty start with "1", the code Qt's SLOT() macro puts in front; the
// compiler does not check them, so a renamed slot has to be changed here by hand. The menu entry
// has no receiver or slot and carries m_commandMenu instead, whose title is read on each call, so
// that menu must exist by then.
std::vector<HVAppPageItem> HVCalMainQt::app_page_items() {
    const auto entry = [this](const char* text, const char* slot) { return HVAppPageItem(text, "", this, slot); };
    return {entry("Targets", "1on_actionTargets_triggered( )"),
            entry("Meals", "1on_actionMeals_triggered( )"),
            HVAppPageItem(m_commandMenu->title().toStdString(), "", nullptr, "", nullptr, m_commandMenu),
            entry("Weight Goal", "1show_goal( )"),
            entry("Activity Tacker", "1show_tracker( )"),
            entry("Daily Record", "1show_daily( )"),
            entry("Fasting", "1show_fasting( )"),
            entry("User Details", "1on_actionUserDetails_triggered( )"),
            entry("", ""),
            HVAppPageItem("Quick Note", ":/LibGui/images/32/Jot.png", this, "1quick_note( )")};
}

void HVCalMainQt::appButton_pressed() {
    show_step(
        [this] {
            return HVAppPageQt::open("1preferences_selected( )", app_page_items(), m_extraMenu, this, kBufferName,
                                     this);
        },
        HV_LOCATION);
}

// A show_step answer of 2 or more stops the chain; a lower one, even if it is not a plain success,
// still lets the refresh run. The refresh is a step of its own, so its trouble is reported
// separately.
void HVCalMainQt::refresh_after(const std::function<int()>& step) {
    if (show_step(step, HV_LOCATION) < 2) show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

void HVCalMainQt::show_goal() {
    refresh_after([this] { return open_in_container<HVDWeightGoalQt>("Weight Goal", m_vezaz, this); });
}

// Unlike the weight goal and fasting pages, this one is not followed by update_after_edit.
void HVCalMainQt::show_tracker() {
    show_step([this] { return open_in_container<HVDTrackerQt>("Tracker", m_vezaz, this); }, HV_LOCATION);
}

void HVCalMainQt::show_daily() {
    show_step([this] { return open_in_container<HVDCalDailyQt>("Daily Record", m_vezaz, this); }, HV_LOCATION);
}

void HVCalMainQt::show_fasting() {
    refresh_after([this] { return open_in_container<HVDCalFastQt>("Fasting", m_vezaz, this); });
}

// May be called while there is no filter field, and then does nothing.
void HVCalMainQt::clear_filter() {
    if (impl->m_filterField != nullptr) impl->m_filterField->clear();
}

void HVCalMainQt::on_actionTargets_triggered() {
    clear_filter();
    show_step([this] { return HVDCalTargetListQt::open(m_vezaz, this); }, HV_LOCATION);
}

void HVCalMainQt::on_actionMeals_triggered() {
    clear_filter();
    show_step([this] { return HVDMealListQt::open(m_vezaz, this); }, HV_LOCATION);
}

// The wizard writes as the user types and puts everything back on Cancel: only
// its Ok is committed.
void HVCalMainQt::on_actionUserDetails_triggered() {
    clear_filter();
    int result = HVErrC_ok;
    // The raw status is kept in result because an answer below 2 from show_step does not by itself
    // mean HVErrC_ok; any other status ends here, before the save.
    if (show_step([this, &result] { return result = HVDCalUserQt::open(m_vezaz, this); }, HV_LOCATION) >= 2) return;
    if (result != HVErrC_ok) return;
    // The save goes through refresh_after, so the window is brought up to date once the changes
    // are committed.
    refresh_after([this] { return m_vezaz->save_changes("User Details"); });
}
