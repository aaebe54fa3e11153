// The dialog that asks how many entries a sequence makes and how to fill them.
#include "LibVezaz/qt/hvdentrysequenceqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Asks for a count and the fill options, then hands them with the entry to make_sequence of the
// vezaz database. open checks its pointers, connects the callback and runs the dialog; the
// constructor builds the widgets, and the first update_display sets the choices that depend on the
// entry. Ok applies the dialog, makes the sequence and closes only if both steps went well. Cancel
// closes without doing either.
const int kDefaultCount = 10;

// The first argument is the translation context, so texts are looked up under this class name.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDEntrySequenceQt", text); }

// A choice that is not offered is unticked as well as hidden, so ok_pressed reads it as false.
void show_choice(QCheckBox* check, bool offered, bool ticked) {
    check->setChecked(offered && ticked);
    check->setEnabled(offered);
    check->setVisible(offered);
}

}  // namespace

// A count of 0 becomes 10, while 5 stays 5. The button boxes are linked after setup_ui, which
// creates them.
HVDEntrySequenceQt::HVDEntrySequenceQt(HVDatabase* database, HVDEntry* entry, int count, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_entry(entry),
      m_count(count == 0 ? kDefaultCount : count),
      m_shown(false) {
    setup_ui();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDEntrySequenceQt::ok_pressed, this,
                                       &HVDEntrySequenceQt::cancel_pressed);
}

HVDEntrySequenceQt::~HVDEntrySequenceQt() {}

int HVDEntrySequenceQt::open(HVDatabase* database, HVDEntry* entry, int count, const HVSlotQt& callback,
                             QWidget* parent) {
    try {
        if (!database || !entry) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDEntrySequenceQt(database, entry, count, parent);
        // Connected before the dialog runs, so its closing is not missed. On failure the dialog
        // has not been shown and can be deleted directly.
        if (is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection))) {
            const int status = trace_error(HV_LOCATION);
            delete dialog;
            return status;
        }
        run_dialog(dialog);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDEntrySequenceQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDEntrySequenceQt");
    resize(437, 298);
    setMaximumSize(16777215, 16777215);
    setWindowTitle(tr_text("Sequence"));
    verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setMaximumSize(16777215, 16777215);
    mainFrame->setStyleSheet("QFrame\n{\nBackground: white;\n}");
    build_grid();
    // The stretch of 1 gives spare height to the frame, leaving the two button bars at their own
    // height.
    verticalLayout->addWidget(mainFrame, 1);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

void HVDEntrySequenceQt::build_grid() {
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    label = named(new QLabel(mainFrame), "label");
    label->setWordWrap(true);
    label->setText(tr_text(
        "<html><head/><body><p>NOTE: Creating a sequence will turn off repeats for this entry.</p></body></html>"));
    gridLayout->addWidget(label, 0, 0, 1, 2);
    countLabel = named(new QLabel(mainFrame), "countLabel");
    countLabel->setText(tr_text("Count"));
    gridLayout->addWidget(countLabel, 1, 0);
    countField = named(new QSpinBox(mainFrame), "countField");
    countField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The spin box holds values to this range: a proposed count of 1500 shows as 999, and -3 as 0.
    countField->setRange(0, 999);
    gridLayout->addWidget(countField, 1, 1);
    repeatCheck = named(new QCheckBox(mainFrame), "repeatCheck");
    repeatCheck->setText(tr_text("Use repeating information\nto set the start and end date."));
    gridLayout->addWidget(repeatCheck, 2, 1);
    dependCheck = named(new QCheckBox(mainFrame), "dependCheck");
    dependCheck->setText(tr_text("Each task depend on previous"));
    gridLayout->addWidget(dependCheck, 3, 1);
    incrementCheck = named(new QCheckBox(mainFrame), "incrementCheck");
    incrementCheck->setText(tr_text("Turn #1 or #01 or #0\ninto number sequence"));
    // Ticked here and not in update_display, because this choice does not depend on the entry.
    incrementCheck->setChecked(true);
    gridLayout->addWidget(incrementCheck, 4, 1);
    // The expanding spacer takes the spare height of the grid and keeps the fields together at the
    // top.
    verticalSpacer = new QSpacerItem(326, 129, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacer, 5, 1);
}

std::ostream& HVDEntrySequenceQt::dump(std::ostream& out, int indent) const {
    HVDump d("SequenceQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDEntrySequenceQt::update_display() {
    if (m_shown) return HVErrC_ok;
    m_shown = true;
    // A repeating entry starts with repeatCheck ticked, and dependCheck unticked if it is offered.
    // For an entry that does not repeat, repeatCheck is hidden and an offered dependCheck starts
    // ticked.
    const bool repeating = m_entry->repeat().is_repeating();
    show_choice(repeatCheck, repeating, true);
    // No entry kind of this system has dependencies: the choice stays hidden.
    show_choice(dependCheck, m_entry->offers_sequence_option(), !repeating);
    countField->setValue(m_count);
    return HVErrC_ok;
}

void HVDEntrySequenceQt::ok_pressed() {
    // Without this, a second press while the dialog closes could make the sequence twice.
    if (is_closing()) return;
    // A severity of 2 or more stops here, before any entry is made; anything lower goes on.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    // The cast gives null for a database of another class. That is reported inside the guarded
    // step, so it is handled like a failure of make_sequence.
    auto* vezaz = dynamic_cast<HVVezaz*>(m_database);
    const int severity = guard_slot(
        [this, vezaz] {
            if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
            // The count comes from the field, not from m_count, which is only the proposal: opened
            // with 0 and changed to 4, the dialog passes 4 while count() still gives 10.
            const int status = vezaz->make_sequence(m_entry, countField->value(), repeatCheck->isChecked(),
                                                    dependCheck->isChecked(), incrementCheck->isChecked());
            // Only an error is traced; any other status is passed on as it is.
            return is_error(status) ? trace_error(HV_LOCATION) : status;
        },
        HV_LOCATION);
    // After a failure the dialog stays open, so the user can change the values or cancel.
    if (severity < 2) guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDEntrySequenceQt::cancel_pressed() {
    if (is_closing()) return;
    // The close carries HVErrC_okCancel, where a finished sequence closes with HVErrC_ok.
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}
