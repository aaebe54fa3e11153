// The entry edit dialog's page for a measurement: its value, unit and time, read and applied.
#include "LibVezaz/qt/cal/hvdmeasurementeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibVezaz/qt/cal/hvdcalfieldqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The measurement kind's page in the entry edit dialog.
int build_measurement_pages(HVDEntryEditQt& dialog) {
    // An entry of another type is not an error: the builder adds no page and reports success.
    auto* measurement = dynamic_cast<HVDMeasurement*>(dialog.entry());
    if (measurement == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Measurement");
    // The dialog is the page's parent, so Qt deletes the page along with it.
    auto* page = new HVDMeasurementEditQt(dialog.database(), measurement, dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::MeasurementPage, page);
    dialog.place_in_stack(page);
    dialog.connect_own_buttons(page);
    return HVErrC_ok;
}

// The initialiser runs during static initialisation and ties the builder to the letter 'M'; the
// constant exists only to make that call happen. Nothing else refers to the builder, so the page
// is missing if the linker drops this object file from a static library.
const bool s_registered = HVDEntryEditQt::register_pages('M', &build_measurement_pages);

}  // namespace

// The base gets the measurement as its entry, and m_measurement keeps the same object under its
// own type. The widgets must exist before set_up(), which adds a button to the time field. The
// fields stay empty until update_display().
HVDMeasurementEditQt::HVDMeasurementEditQt(HVDatabase* database, HVDMeasurement* measurement, bool isNew,
                                           QWidget* parent)
    : HVDEntryEditPageQt(database, measurement, isNew, parent), m_measurement(measurement), m_missingShown(false) {
    setup_ui(this);
    set_up();
}

HVDMeasurementEditQt::~HVDMeasurementEditQt() = default;

void HVDMeasurementEditQt::setup_ui(QWidget* page) {
    if (page->objectName().isEmpty()) page->setObjectName("HVDMeasurementEditQt");
    page->resize(242, 148);
    page->setWindowTitle("Measurement");
    verticalLayout = new_tight_layout(page, "verticalLayout");
    mainFrame = new_raised_frame(page, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    valueLabel = named(new QLabel("Value", mainFrame), "valueLabel");
    // A target's name is the user's text, never markup.
    valueLabel->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(valueLabel, 0, 0);
    valueField = named(new HVLineEditQt(mainFrame), "valueField");
    valueField->setToolTip("The value for this measurement.");
    gridLayout->addWidget(valueField, 0, 1);
    unitsCombo = named(new HVComboBoxQt(mainFrame), "unitsCombo");
    unitsCombo->setToolTip("The units you are measuring in.");
    gridLayout->addWidget(unitsCombo, 0, 2);
    timeLabel = named(new QLabel("Time", mainFrame), "timeLabel");
    gridLayout->addWidget(timeLabel, 1, 0);
    timeField = named(new HVLineEditQt(mainFrame), "timeField");
    timeField->setToolTip("The time you took the measurement (10PM, Yesterday 5:30,15-Jun 6PM)");
    // The field spans two columns, the ones that the number and its unit share in the row above.
    gridLayout->addWidget(timeField, 1, 1, 1, 2);
    // The expanding row takes up spare height, so the two rows of fields stay together at the top.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    verticalLayout->addWidget(mainFrame);
}

void HVDMeasurementEditQt::set_up() {
    // Without a button box the page still works, but it has no Ok, Cancel or Help of its own.
    if (HVButtonBoxQt* box = dialog_button_box()) {
        box->add_ok_cancel_connected(this, &HVDMeasurementEditQt::ok_pressed, this,
                                     &HVDMeasurementEditQt::cancel_pressed);
        box->add_help_button(this, "cal_measurement.html", "This lets you add a weight measurement.");
    }
    // The slot is named by text in Qt's SLOT form, so renaming date_browse() means changing this
    // string too.
    timeField->add_inline_button(":/LibGui/images/32/Expand.png", "1date_browse( )", this)
        ->setAccessibleName(tr("Choose the time"));
    valueField->set_select_on_focus(true);
}

// The page must be opened on a database that is an HVVezaz: the cast gives null for another type,
// and the callers use the result directly.
HVVezaz* HVDMeasurementEditQt::vezaz() const { return dynamic_cast<HVVezaz*>(m_database); }

std::ostream& HVDMeasurementEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("MeasurementEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

// The measured target, or the internal error that says it is gone.
int HVDMeasurementEditQt::check_target() const {
    if (has_target()) return HVErrC_ok;
    return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: target != NULL");
}

// The target is looked up by id on each call and no pointer to it is kept, so one deleted while
// the page is open is noticed at the next redraw or Ok.
bool HVDMeasurementEditQt::has_target() const {
    return vezaz()->cal_mgr()->find_target(m_measurement->target_id()) != nullptr;
}

// A measurement whose target is gone shows the error once and nothing else:
// the dialog stays open, so that it can be cancelled.
int HVDMeasurementEditQt::update_display() {
    const bool complete = has_target();
    if (complete || !m_missingShown) HVDEntryEditQt::show_step([this] { return fill_form(); }, HV_LOCATION);
    // The first redraw without a target reports it and sets the flag, and the next one stays
    // quiet. When the target is found again the flag is cleared, so a later loss is reported anew.
    m_missingShown = !complete;
    return HVErrC_ok;
}

int HVDMeasurementEditQt::fill_form() {
    // The lines below use the target without a test, so this check must stay first.
    if (is_error(check_target())) return trace_error(HV_LOCATION);
    HVCalMgr* manager = vezaz()->cal_mgr();
    const HVDCalTarget* target = manager->find_target(m_measurement->target_id());
    valueLabel->setText(QString::fromStdString(target->name()));
    setWindowTitle(QString::fromStdString(target->name()));
    // A redraw keeps the unit the user chose: the typed value is read in it.
    const HVId unit = unitsCombo->count() > 0 ? unitsCombo->current_id() : HVId(target->units(), -1, -1);
    // An empty combo means the first fill, which selects the target's own unit. The choices are
    // those that fit the kind of value the target measures.
    if (is_error(unitsCombo->fill_choices(manager->unit_list(target->value_id()), unit)))
        return trace_error(HV_LOCATION);
    // Text that the user has changed stays in the field; otherwise the stored time is shown again.
    HVDCalFieldQt::show_unless_changed(timeField, m_measurement->time().to_text("%C"));
    HVDCalFieldQt::show_unless_changed(
        valueField,
        HVUnits::format_unit_value(m_measurement->value(), manager->target_units(target->id()), -1, false, false));
    return HVErrC_ok;
}

// The stored time goes in front of the typed text and both are parsed as one expression, so a bare
// 6PM has a day to belong to. The result therefore depends on the stored time, and apply() works
// it out before it stores a new one.
HVDate HVDMeasurementEditQt::typed_time() const {
    return HVDate::parse_expression(m_measurement->time().to_text(std::string()) + " " + timeField->get_text());
}

// The value is tested before the time and the first failure ends the test, so the user gets one
// message at a time. After false the two results must not be used: the value may have been read
// while the time was not.
bool HVDMeasurementEditQt::read_fields(double& value, HVDate& time) {
    if (!HVDCalFieldQt::read_measure(valueField->get_text(), unitsCombo->current_id().m_id, value)) {
        HVMessageBoxQt::show_message("Invalid Value", "Please enter a number for this measurement.", this);
        return false;
    }
    time = typed_time();
    if (!time.is_valid()) {
        HVMessageBoxQt::show_message("Invalid Date", "Please enter a valid date/time for this measurement.", this);
        return false;
    }
    return true;
}

// What cannot be read is not stored: Ok refuses it first.
int HVDMeasurementEditQt::apply(bool ok) {
    const HVDate time = typed_time();
    // A time that cannot be parsed leaves the stored one in place, and the same holds for the
    // value below.
    if (time.is_valid()) m_measurement->set_time(HVDateSlot::from_date(time));
    double value = 0;
    if (HVDCalFieldQt::read_measure(valueField->get_text(), unitsCombo->current_id().m_id, value))
        m_measurement->set_value(value);
    // With false the fields are only written into the measurement; the edit stays open and
    // uncommitted.
    if (!ok) return HVErrC_ok;
    try {
        if (is_error(m_database->commit_edit(m_measurement->id(), "Edit Measurement")))
            return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The steps run from harmless to final: the target must exist, the fields must be readable, then
// they are stored, and last the dialog's own Ok runs. A step that fails ends the slot with the
// page still open.
void HVDMeasurementEditQt::ok_pressed() {
    if (HVDEntryEditQt::show_step([this] { return check_target(); }, HV_LOCATION) >= 2) return;
    double value = 0;
    HVDate time;
    // The value and time read here serve only as a test and are dropped; apply() reads the fields
    // again.
    if (!read_fields(value, time)) return;
    // For a whole number this is the same limit as the test for 2 or more above.
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) > 1) return;
    // Without a dialog the fields have been stored in the measurement, but nothing is committed
    // here.
    if (m_dialog != nullptr) m_dialog->ok_pressed();
}

void HVDMeasurementEditQt::cancel_pressed() { HVDEntryEditPageQt::cancel_pressed(); }

// The picker starts from the time now in the field and hands its choice to date_browsed().
void HVDMeasurementEditQt::date_browse() {
    HVDEntryEditQt::show_step(
        [this] {
            return HVDateTimeSelectQt::pick_date(this, &HVDMeasurementEditQt::date_browsed, true,
                                                 HVDate::parse_expression(timeField->get_text()), this);
        },
        HV_LOCATION);
}

// The picked time has to count as the user's own change, or the next redraw would put the stored
// time back.
void HVDMeasurementEditQt::date_browsed(HVDate date) { HVDCalFieldQt::put_for_user(timeField, date.format("%C")); }
