// The location dialog: latitude, longitude and altitude fields, and the point handed back.
#include "LibGui/qt/widget/hvlocationqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cfloat>

namespace {

// Shows a form for one geographic point and sends the result as text through location_selected.
// set_point stores the point twice, as the working value and as the value to go back to.
// update_display copies the working value into the fields once, and apply reads the fields back
// into it. OK sends the edited point and Cancel the starting one, so the callback is called for
// both buttons.
QString translated(const char* text) { return QCoreApplication::translate("HVLocationQt", text); }

// "%f" writes six decimals, so 51.5 appears as 51.500000, and a point read back from the fields by
// apply is rounded to that precision.
void show_coordinate(HVLineEditQt* field, double value) {
    std::string text;
    field->setText(QString::fromStdString(format_double_unless(text, value, "%f", DBL_MAX)));
}

}  // namespace

HVLocationQt::HVLocationQt(QWidget* parent)
    : HVDialogQt(parent),
      m_shown(false),
      m_mButtonBox(nullptr),
      m_latField(nullptr),
      m_lonField(nullptr),
      m_altField(nullptr),
      m_buttonBox(nullptr),
      m_gridLayout(nullptr) {
    // Both button boxes are null until form has made them, so it has to run before the lines that
    // link and fill them.
    form();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVLocationQt::ok_pressed, this, &HVLocationQt::cancel_pressed);
}

HVLocationQt::~HVLocationQt() = default;

HVLineEditQt* HVLocationQt::add_row(const char* labelName, const char* labelText, const char* fieldName, int row) {
    // The grid was created on the frame, which makes the frame its parent widget; m_gridLayout
    // must therefore exist before the first row is added.
    QWidget* frame = m_gridLayout->parentWidget();
    auto* label = new QLabel(frame);
    label->setObjectName(labelName);
    label->setText(translated(labelText));
    auto* field = new HVLineEditQt(frame);
    field->setObjectName(fieldName);
    m_gridLayout->addWidget(label, row, 0);
    m_gridLayout->addWidget(field, row, 1);
    return field;
}

void HVLocationQt::form() {
    if (objectName().isEmpty()) setObjectName("HVLocationQt");
    resize(269, 206);
    setWindowTitle(translated("Dialog"));
    auto* vertical = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    auto* frame = new_raised_frame(this, "mainFrame");
    frame->setStyleSheet("background: White;");
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_gridLayout = new QGridLayout(frame);
    m_gridLayout->setObjectName("gridLayout");
    m_latField = add_row("latLabel", "Latitude", "latField", 0);
    m_lonField = add_row("lonLabel", "Longitude", "lonField", 1);
    m_altField = add_row("altLabel", "Altitude", "altField", 2);
    // The expanding spacer in row 3 takes the spare height and keeps the three field rows together
    // at the top.
    m_gridLayout->addItem(new QSpacerItem(20, 64, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    vertical->addWidget(m_mButtonBox);
    vertical->addWidget(frame);
    vertical->addWidget(m_buttonBox);
}

void HVLocationQt::set_point(const HVGeoPoint& point) {
    m_location = point;
    m_origin = point;
    // Clearing the flag lets the next update_display fill the fields from the new point, replacing
    // what was typed there.
    m_shown = false;
}

int HVLocationQt::open(HVSlotQt callback, const HVGeoPoint& point, QWidget* parent) {
    try {
        auto* dialog = new HVLocationQt(parent);
        dialog->set_point(point);
        if (is_error(callback.connect(dialog, "2location_selected( const QString& )", Qt::AutoConnection))) {
            // The dialog has not been run at this point, so it still has to be deleted here.
            delete dialog;
            return trace_error(HV_LOCATION);
        }
        if (is_error(run_dialog(dialog))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVLocationQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVLocationQt", &out, indent);
    d.write_line("m_location");
    m_location.dump(out, indent + 1);
    d.write_line("m_origin");
    m_origin.dump(out, indent + 1);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVLocationQt::update_display() {
    if (m_shown) return HVErrC_ok;
    m_shown = true;
    // The altitude is in metres whatever the locale's unit.
    show_coordinate(m_latField, m_location.latitude());
    show_coordinate(m_lonField, m_location.longitude());
    show_coordinate(m_altField, m_location.altitude());
    return HVErrC_ok;
}

int HVLocationQt::apply(bool) {
    m_location.set_latitude(m_latField->text().toDouble());
    m_location.set_longitude(m_lonField->text().toDouble());
    m_location.set_altitude(m_altField->text().toDouble());
    return HVErrC_ok;
}

void HVLocationQt::ok_pressed() {
    apply(true);
    emit location_selected(QString::fromStdString(m_location.to_text()));
    close_dialog(HVErrC_ok, false);
}

void HVLocationQt::cancel_pressed() {
    // The working point goes back as well, so location() agrees with the text sent to the
    // callback.
    m_location = m_origin;
    emit location_selected(QString::fromStdString(m_origin.to_text()));
    close_dialog(HVErrC_okCancel, false);
}
