// The "Serving Size" dialog: a serve's name, size and units, and the list of usual serves.
#include "LibVezaz/qt/cal/hvdservesizeqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const kGuidePage = "guide_serve_size.html";
// Unit groups as HVUnits numbers them: they select the choices for the combo, and apply compares
// the chosen unit's group with the volume one.
const int kMassUnits = 1;
const int kVolumeUnits = 2;

// One row of the usual serves, in the list's column order. The size is kept as text because a
// click copies it straight into the size field.
struct CommonServe {
    const char* serve;
    const char* comment;
    const char* size;
    const char* units;
};

// Each size must be readable by plain_number, and each unit must match a name in the units combo
// exactly, including case, or its row is disabled. Serve names may repeat; the comment tells such
// rows apart. A row's position is its id in the list.
const CommonServe kCommonServes[] = {
    {"Biscuit", "Biscuit (medium)", "15", "g"},
    {"Bowl", "Bowl (1 cup of cereal)", "30", "g"},
    {"Bowl", "Bowl (1/2 cup of rice)", "80", "g"},
    {"Bowl", "Bowl (pasta)", "120", "g"},
    {"Slice", "Bread (slice)", "35", "g"},
    {"Roll", "Bread (roll)", "65", "g"},
    {"Bucket", "Bucket (chips)", "150", "g"},
    {"Piece", "Fruit (small)", "100", "g"},
    {"Piece", "Fruit (medium)", "150", "g"},
    {"Piece", "Fruit (large)", "220", "g"},
    {"Steak", "Meat (steak medium)", "150", "g"},
    {"Patty", "Meat (burger patty)", "85", "g"},
    {"Slice", "Meat (thin slice)", "50", "g"},
    {"Teaspoon", "Teaspoon (level)", "5", "g"},
    {"Tablespoon", "Table Spoon (level)", "20", "g"},
    {"Can", "Can (beer/soft drink)", "375", "ml"},
    {"Cup", "Cup", "250", "ml"},
    {"Glass", "Glass (average)", "200", "ml"},
    {"Glass", "Glass (small wine)", "120", "ml"},
    {"Glass", "Glass (large wine)", "160", "ml"},
};

QString tr_text(const char* text) { return QCoreApplication::translate("HVDServeSizeQt", text); }

void set_tips(QWidget* widget, const char* tip) {
    widget->setToolTip(tr_text(tip));
    widget->setStatusTip(tr_text(tip));
}

// A plain number with a point, whatever the user's number format; 0 otherwise.
double plain_number(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace

// The serve being edited belongs to the class, not to one dialog, so the result outlasts the
// dialog that produced it. set_up resets the numbers, open puts in the caller's values and apply
// writes the answer; opening another dialog replaces them all.
double HVDServeSizeQt::m_weight = 1;
double HVDServeSizeQt::m_serving = 1;
std::string HVDServeSizeQt::m_servingName;
int HVDServeSizeQt::m_units = -1;

// A specific gravity of 0 stands for "not known" and keeps volume units out of the combo.
HVDServeSizeQt::HVDServeSizeQt(QWidget* parent) : HVDialogQt(parent), m_specificGravity(0), m_shown(false) {
    setupUi(this);
}

HVDServeSizeQt::~HVDServeSizeQt() {}

void HVDServeSizeQt::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDServeSizeQt");
    dialog->resize(580, 437);
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    guideForm = named(new HVGuideFormQt(dialog), "guideForm");
    guideForm->setMaximumHeight(100);
    verticalLayout->addWidget(guideForm);
    mainFrame = new_raised_frame(dialog, "mainFrame");
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    // The object name is part of the wiring: connectSlotsByName at the end of this method finds
    // on_serveList_itemClicked through it, so renaming the list in one place only would silently
    // disconnect the click.
    serveList = named(new HVTreeWidgetQt(mainFrame), "serveList");
    serveList->setColumnCount(4);
    serveList->setHeaderLabels({tr_text("Serve"), tr_text("Comment"), tr_text("Size"), tr_text("Units")});
    gridLayout->addWidget(serveList, 0, 0, 1, 2);
    serveNameField = named(new HVLineEditQt(mainFrame), "serveNameField");
    set_tips(serveNameField, "The name of the server (i.e. Bowl, Cup, Slice)");
    gridLayout->addWidget(serveNameField, 1, 0);
    serveNameLabel = named(new QLabel(tr_text("Serve Name"), mainFrame), "serveNameLabel");
    gridLayout->addWidget(serveNameLabel, 1, 1);
    sizeField = named(new HVLineEditQt(mainFrame), "sizeField");
    set_tips(sizeField, "The size of the serve.");
    gridLayout->addWidget(sizeField, 2, 0);
    unitsCombo = named(new HVComboBoxQt(mainFrame), "unitsCombo");
    set_tips(unitsCombo, "The units the serve size is recorded in.");
    gridLayout->addWidget(unitsCombo, 2, 1);
    verticalLayout->addWidget(mainFrame);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    dialog->setWindowTitle(tr_text("Serving Size"));
    QWidget::setTabOrder(serveList, serveNameField);
    QWidget::setTabOrder(serveNameField, sizeField);
    QWidget::setTabOrder(sizeField, unitsCombo);
    QMetaObject::connectSlotsByName(dialog);
}

// Returns the status of opening; the user's answer reaches the receiver's slot later. The lambda
// captures by value, so it holds its own copy of the serving name and does not depend on the
// caller's string.
int HVDServeSizeQt::open(double serving, const std::string& servingName, int units, double specificGravity,
                         QObject* receiver, const std::string& slot, QWidget* parent) {
    push_open_mode(0);
    auto* dialog = new HVDServeSizeQt(parent);
    const auto setUp = [=] {
        if (is_error(dialog->set_up(false))) return trace_error(HV_LOCATION);
        // These have to follow set_up, which resets the numbers and the specific gravity; the
        // other way round the dialog would show a serve of 1 with no unit. An empty name becomes
        // "Serve".
        m_serving = serving;
        m_servingName = servingName.empty() ? "Serve" : servingName;
        m_units = units;
        dialog->m_specificGravity = specificGravity;
        return HVErrC_ok;
    };
    if (is_error(run_cal_dialog(dialog, setUp, HVSlotQt(receiver, slot)))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Wires the buttons and returns the state to its defaults. When run again it first rebuilds the
// dialog through initialise_dialog, and the cleared m_shown makes the next update_display fill the
// new fields.
int HVDServeSizeQt::set_up(bool again) {
    if (again) initialise_dialog();
    m_weight = 1;
    m_serving = 1;
    m_units = -1;
    m_specificGravity = 0;
    m_shown = false;
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDServeSizeQt::ok_pressed, this, &HVDServeSizeQt::cancel_pressed);
    buttonBox->add_help_button(this, "cal_serve.html", "This lets you edit a food serving size.");
    serveList->m_columnSpec.set_mode(1);
    // The base dialog's own accept and reject signals go to the same slots as the buttons, so each
    // way of closing runs the same steps.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDServeSizeQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDServeSizeQt::ok_pressed);
    return HVErrC_ok;
}

std::ostream& HVDServeSizeQt::dump(std::ostream& out, int indent) const {
    HVDump d("ServeSizeQt", &out, indent);
    d.add("m_weight", std::to_string(m_weight));
    d.add("m_serving", std::to_string(m_serving));
    d.add("m_servingName", m_servingName);
    d.add("m_units", std::to_string(m_units));
    d.add("m_specificGravity", std::to_string(m_specificGravity));
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

// Can run many times while the dialog is open. The guide is refreshed on each call, but the
// fields, the combo and the list are filled only on the first one after set_up.
int HVDServeSizeQt::update_display() {
    if (guideForm->is_closed(kGuidePage))
        guideForm->hide();
    else if (is_error(guideForm->set_page(kGuidePage, true)))
        return trace_error(HV_LOCATION);
    // Without this return, a later refresh would overwrite what the user has typed with the values
    // the dialog was opened with.
    if (m_shown) return HVErrC_ok;
    m_shown = true;
    // QString::number writes a point in every locale, which is the form plain_number reads back.
    // Six significant digits are kept, so 1234.567 is shown as 1234.57, and that rounded value is
    // what apply takes.
    sizeField->set_text(QString::number(m_serving, 'g', 6).toStdString(), true, false);
    serveNameField->set_text(m_servingName, true, false);
    HVIdString choices = HVUnits::unit_choices(kMassUnits);
    // Volumes are offered only when the specific gravity is known, since apply needs it to turn a
    // volume into a weight.
    if (m_specificGravity > 0) {
        const HVIdString volumes = HVUnits::unit_choices(kVolumeUnits);
        for (int i = 0; i < volumes.size(); ++i) choices.add(volumes.id_at(i), volumes.name_at(i));
    }
    // The combo must be filled before the list, because fill_serve_list looks up each row's unit
    // in it to decide whether the row can be chosen.
    if (is_error(unitsCombo->fill_choices(choices, HVId(m_units, -1, -1)))) return trace_error(HV_LOCATION);
    fill_serve_list();
    return HVErrC_ok;
}

// A serve in a unit the combo does not offer (a volume while the food has no
// specific gravity) cannot be applied: its row is shown disabled.
void HVDServeSizeQt::fill_serve_list() {
    serveList->begin_fill();
    int index = 0;
    for (const CommonServe& serve : kCommonServes) {
        QTreeWidgetItem* row =
            serveList->add_item(HVId(index++, -1, -1), serve.serve, serve.comment, serve.size, serve.units);
        if (unitsCombo->findText(serve.units) < 0) row->setDisabled(true);
    }
    serveList->end_fill();
}

// A click on a usual serve also confirms the dialog: it fills the fields and goes on as if Ok was
// pressed. Clicking "Bowl (pasta)" takes the name "Bowl", 120 and g; the comment column is not
// used. Disabled rows are refused because their unit is not in the combo, and the lookup would
// clear the selection.
void HVDServeSizeQt::on_serveList_itemClicked(QTreeWidgetItem* item, int) {
    if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled) || is_closing()) return;
    sizeField->setText(item->text(2));
    serveNameField->setText(item->text(0));
    unitsCombo->setCurrentIndex(unitsCombo->findText(item->text(3), Qt::MatchExactly | Qt::MatchCaseSensitive));
    ok_pressed();
}

// Reads the fields into the shared values and works out the weight; the argument makes no
// difference. The serving stays in the chosen unit, while the weight is derived from its base
// unit.
int HVDServeSizeQt::apply(bool) {
    m_serving = plain_number(sizeField->text());
    m_units = unitsCombo->current_id().m_id;
    m_weight = HVUnits::to_base_unit(m_serving, m_units);
    m_servingName = serveNameField->get_text();
    // A mass is already a weight after the conversion, but a volume still needs the density. A
    // base amount of 0.25 with a specific gravity of 1.04 gives 0.25 * 1000 * 1.04 = 260.
    if (HVUnits::unit_group(m_units) == kVolumeUnits) m_weight = m_weight * 1000 * m_specificGravity;
    return HVErrC_ok;
}

void HVDServeSizeQt::ok_pressed() {
    if (is_closing()) return;
    // The values must be stored before the dialog closes, as closing reports the result. A status
    // of 2 or more leaves the dialog open with the fields as they are.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

// Closes without calling apply, so the shared values remain as open set them, not as typed.
void HVDServeSizeQt::cancel_pressed() {
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}
