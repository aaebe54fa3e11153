// The list of calorie targets: adding, editing, moving and deleting them, and the reload on
// close.
#include "LibVezaz/qt/cal/hvdcaltargetlistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCoreApplication>
#include <QIcon>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Shows the calorie manager's targets as rows and passes the user's commands on to the manager,
// the target editor or the vezaz. The dialog keeps no copy of the targets: a command works by id,
// and the rows are then refilled from the manager. A status of 2 or more counts as a failure and
// skips that refill. Closing is a process of its own, in which m_progress marks that it has begun
// and m_loadPoll waits for a running food-table load before the new one is started.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kTick[] = ":/LibGui/images/16/Tick.png";

std::string amount_text(double amount, int units) {
    return HVUnits::format_unit_value(amount, units, -1, true, false);
}

}  // namespace

HVDCalTargetListQt::HVDCalTargetListQt(HVVezaz* vezaz, QWidget* parent) : HVDialogQt(parent), m_vezaz(vezaz) {
    setupUi(this);
    // The timer is only prepared here; close_pressed starts it if a load is running. It repeats
    // until reload_when_idle stops it.
    m_loadPoll.setInterval(kLoadPollMs);
    connect(&m_loadPoll, &QTimer::timeout, this, &HVDCalTargetListQt::reload_when_idle);
}

// Has to be defined here and not in the header, where QProgressDialog is merely declared: the
// unique_ptr needs the complete type to delete it.
HVDCalTargetListQt::~HVDCalTargetListQt() {}

void HVDCalTargetListQt::setupUi(QDialog* dialog) {
    dialog->setObjectName("HVDCalTargetListQt");
    dialog->resize(482, 406);
    dialog->setWindowTitle("Targets");
    dialog->setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    targetList = named(new HVTreeWidgetQt(dialog), "targetList");
    targetList->setRootIsDecorated(false);
    // The rows must keep the manager's order, since that order is what the Up and Down buttons
    // change.
    targetList->setSortingEnabled(false);
    targetList->setHeaderLabels({"Target", "Minimum", "Maximum", "Calc", "Period"});
    targetList->setToolTip("The list of targets recorded in the vezaz.");
    targetList->setStatusTip("The list of targets recorded in the vezaz.");
    verticalLayout->addWidget(targetList, 1);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

// The dialog's own result is not passed on. A null vezaz is reported and its status returned, an
// exception is traced and thrown again, and otherwise the caller gets HVErrC_ok.
int HVDCalTargetListQt::open(HVVezaz* vezaz, QWidget* parent) {
    try {
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* list = new HVDCalTargetListQt(vezaz, parent);
        list->set_up(false);
        run_dialog(list);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDCalTargetListQt::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    // The leading "1" is the mark that Qt's SLOT macro puts before a slot's signature. These slots
    // are found by text at run time, so renaming one compiles without complaint but breaks its
    // button.
    buttonBox->add_button(std::string(), ":/LibGui/images/32/Down.png", "Move the target down.", true, true,
                          "1down_pressed( )", std::string(), this);
    buttonBox->add_button(std::string(), ":/LibGui/images/32/Up.png", "Move the target up.", true, false,
                          "1up_pressed( )", std::string(), this);
    buttonBox->add_delete_button("1delete_pressed( )", "Delete this target", true, this);
    buttonBox->add_edit_button("1edit_pressed( )", "Edit this target", false, this);
    buttonBox->add_add_button("1add_pressed( )", "Add a new target.", false, this);
    buttonBox->add_close_button("1close_pressed( )", "Close this dialog.", true, this);
    buttonBox->add_help_button(this, "cal_targetlist.html", "This lets you add and edit targets.");
    targetList->m_columnSpec.set_mode(1);
    connect(targetList, &HVTreeWidgetQt::idActivated, this, [this](HVId id) { id_activated(id.m_id); });
    return HVErrC_ok;
}

std::ostream& HVDCalTargetListQt::dump(std::ostream& out, int indent) const {
    HVDump d("TargetListQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

int HVDCalTargetListQt::update_display() {
    targetList->begin_fill();
    const HVPtrArray<HVDCalTarget> targets = m_vezaz->cal_mgr()->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        const int units = target->units();
        // Amounts are formatted in the target's own units, so neighbouring rows can differ in
        // unit. The values after the id follow the order of the header labels, and an empty icon
        // path leaves the Calc column blank for a target that is not calculated.
        targetList->add_item(target->make_id(-1), target->name(), amount_text(target->minimum(), units),
                             amount_text(target->maximum(), units), target->is_calculated() ? kTick : "",
                             target->period_unit_text());
    }
    targetList->end_fill();
    return HVErrC_ok;
}

void HVDCalTargetListQt::refresh() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

int HVDCalTargetListQt::selected_id() const { return targetList->m_selectedIds.first_id(); }

// ---------------------------------------------------------------- slots

// The editor runs modally: the refresh shows what it did.
void HVDCalTargetListQt::edit(int targetId) {
    if (guard_slot([&] { return HVDCalTargetEditQt::open(m_vezaz, targetId, this); }, HV_LOCATION) < 2) refresh();
}

void HVDCalTargetListQt::add_pressed() { edit(-1); }

void HVDCalTargetListQt::edit_pressed() {
    const int id = selected_id();
    // A negative id must not reach edit(), because the editor would take it as a request for a new
    // target. With nothing selected the list is just refreshed.
    if (id >= 0)
        edit(id);
    else
        refresh();
}

void HVDCalTargetListQt::id_activated(int id) {
    // The same check as in edit_pressed: a row without a valid id must not open the editor on a
    // new target.
    if (id >= 0) edit(id);
}

void HVDCalTargetListQt::move(bool up) {
    const int id = selected_id();
    if (guard_slot([&] { return m_vezaz->cal_mgr()->move_target(id, up); }, HV_LOCATION) < 2) refresh();
}

void HVDCalTargetListQt::up_pressed() { move(true); }

void HVDCalTargetListQt::down_pressed() { move(false); }

void HVDCalTargetListQt::delete_pressed() {
    const HVDCalTarget* target = m_vezaz->cal_mgr()->find_target(selected_id());
    // Covers an empty selection as well as a target that no longer exists.
    if (target == nullptr) return;
    // The question carries the id and not the pointer, because the answer comes back through a
    // callback and the target may be gone by then.
    HVMessageBoxQt::ask_id(HVId(target->id(), -1, -1), this, &HVDCalTargetListQt::delete_completed, "Delete Target",
                           "Are you sure you want to delete " + target->name() + "?", kYes, kNo, this);
}

// Whether anything still uses the target is not asked: the records keep their amounts.
void HVDCalTargetListQt::delete_completed(string button, HVId id) {
    // The answer is compared with the whole kYes text, tags included, as it was passed to ask_id.
    // The target is looked up again before the delete. A "No" or a vanished target still reaches
    // the refresh; a failed delete does not.
    if (button == kYes && m_vezaz->cal_mgr()->find_target(id.m_id) != nullptr &&
        guard_slot([&] { return m_vezaz->delete_object(id.m_id, "Delete Target"); }, HV_LOCATION) >= 2)
        return;
    refresh();
}

// A load under way would ignore the reload and so lose the new targets: the
// list waits for it, under the progress dialog and taking no commands, before
// it starts its own.
void HVDCalTargetListQt::close_pressed() {
    // A progress dialog means that closing is already under way. It is created before
    // processEvents below, so a second Close delivered there stops here.
    if (m_progress) return;
    set_commands_enabled(false);
    // The null QString leaves out the cancel button, so the wait cannot be broken off from the
    // progress dialog.
    m_progress.reset(new QProgressDialog("Loading Database...", QString(), 0, 1, this));
    m_progress->setObjectName("progressDialog");
    // Without this, QProgressDialog would hold itself back for a few seconds.
    m_progress->setMinimumDuration(0);
    m_progress->setValue(0);
    m_progress->show();
    // Lets the progress dialog paint before the work below occupies the event loop.
    QCoreApplication::processEvents();
    if (HVNuttab::instance()->loader_running())
        m_loadPoll.start();
    else
        reload_when_idle();
}

void HVDCalTargetListQt::reload_when_idle() {
    HVNuttab* table = HVNuttab::instance();
    // When called from the timer, this leaves it running, so the next look comes after another
    // kLoadPollMs.
    if (table->loader_running()) return;
    // Stopped before the load starts, so that no further tick can start a second one. When
    // close_pressed calls directly the timer is not running and this does nothing.
    m_loadPoll.stop();
    int status = HVErrC_ok;
    try {
        // An error status and a thrown HVErrDetails end in the same status variable, so both are
        // shown below. Exceptions of other types pass through.
        if (is_error(table->start_load(*m_vezaz, HVParam::instance()->system_value("ExtDB", ""))))
            status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    // Removes the progress dialog before an error is displayed, and also clears the mark that
    // close_pressed tests. Without that, Close would do nothing after a failed reload.
    m_progress.reset();
    if (display_error_status(status, 2) >= 2) {
        // The list stays open after a failure, so its commands have to work again.
        set_commands_enabled(true);
        return;
    }
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDCalTargetListQt::set_commands_enabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{mButtonBox, targetList, buttonBox}) w->setEnabled(enabled);
}
