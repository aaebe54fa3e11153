// The food and exercise editor's opening, redraw and apply, its typed cells and keys, and the
// food table update.
#include "LibVezaz/qt/cal/hvdinputeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/qt/cal/hvcaleditorrun.h"
#include "LibVezaz/qt/cal/hvdcalfieldqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Runs the editor of one food or exercise, from locking its record to committing or undoing the
// edit. Opening starts the database edit and builds the dialog; the finished opening then triggers
// the first fill of fields and table. Typed values pass from the table into the input, after which
// target cells and recipe columns are written again. Ok reads the form once more, commits and
// closes, while Cancel undoes the edit first. An input that is not locked skips the database at
// both ends.
const int kWebMinWidth = 800;

}  // namespace

// The copy in m_opened is taken before any widget exists, so no field can have changed the input
// yet; apply compares against it. The mode flags are set before the body runs because set_up picks
// the buttons by them.
HVDInputEditQt::HVDInputEditQt(HVVezaz* db, HVDInput* input, bool food, bool isNew, bool oneOff, bool showWeb,
                               bool focusValues, QWidget* parent)
    : HVDialogQt(parent),
      m_database(db),
      m_input(input),
      m_food(food),
      m_isNew(isNew),
      m_oneOff(oneOff),
      m_showWeb(showWeb),
      m_focusValues(focusValues),
      m_choosingIngredient(false),
      m_shown(false),
      m_opened(new HVDInput(*input)) {
    setupUi(this);
    set_up(false);
    // Replaces the title that setupUi has just given, so it has to come after it.
    setWindowTitle(food ? "Edit Food" : "Edit Exercise");
    if (oneOff) hide_one_off_fields();
    update_mets_fields();
}

// Defined here because the header only declares HVDInput, and the unique_ptr member needs the full
// type to delete it.
HVDInputEditQt::~HVDInputEditQt() {}

int HVDInputEditQt::open(HVVezaz* db, int inputId, bool isNew, bool food, bool oneOff, bool showWeb,
                         bool focusValues, QObject* receiver, const std::string& slot, QWidget* parent) {
    try {
        if (!db) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        HVCalMgr* manager = db->cal_mgr();
        HVDInput* input = nullptr;
        // A new input has no earlier values to complete, so the focus starts on its name whatever
        // the caller asked. For an existing one the request holds only while values are missing.
        if (inputId < 0) {
            if (is_error(manager->new_input(input, food))) return trace_error(HV_LOCATION);
            isNew = true;
            focusValues = false;
        } else {
            input = manager->find_input(inputId);
            focusValues = focusValues && input && input->has_missing_values(manager);
        }
        if (!input) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: input != nullptr");
        // The edit begins before the dialog is built: apply and cancel_pressed both ask the input
        // whether it is locked to decide if there is an edit to end.
        if (is_error(db->begin_edit(input->id(), isNew, 0))) return trace_error(HV_LOCATION);
        // From here on a failure must leave no record locked and no dialog behind.
        const int status = run_cal_record_editor(db, input->id(), [&]() -> HVDialogQt* {
            // The unique_ptr deletes the dialog if the connection fails and the lambda throws;
            // release() hands it to the editor runner once it is complete. The leading 2 in the
            // signature is Qt's mark for a signal, as 1 is for a slot.
            std::unique_ptr<HVDInputEditQt> dialog(
                new HVDInputEditQt(db, input, food, isNew, oneOff, showWeb, focusValues, parent));
            if (receiver && !slot.empty() &&
                is_error(HVSlotQt(receiver, slot).connect(dialog.get(), "2finished_closing( int )",
                                                          Qt::AutoConnection)))
                throw trace_error(HV_LOCATION);
            return dialog.release();
        });
        if (is_error(status)) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDInputEditQt::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDInputEditQt::ok_pressed, this, &HVDInputEditQt::cancel_pressed);
    // Accepting or rejecting the dialog by other means takes the same path as the buttons, so the
    // edit is committed or cancelled there too.
    connect(this, &HVDialogQt::accept_dialog, this, &HVDInputEditQt::ok_pressed);
    connect(this, &HVDialogQt::reject_dialog, this, &HVDInputEditQt::cancel_pressed);
    buttonBox->add_button_connected(":/LibGui/images/32/Merge.png", "Merge another food/exercise into this one.",
                                    true, true, this, &HVDInputEditQt::merge_pressed, std::string());
    if (m_food)
        buttonBox->add_button_connected(":/LibGui/images/32/DB.png", "Update this food from the food DB.", true,
                                        false, this, &HVDInputEditQt::update_fooddb, std::string());
    if (!m_oneOff)
        buttonBox->add_button_connected(":/LibGui/images/32/Add.png",
                                        m_food ? "Add another food to this recipe."
                                               : "Add another exercise to this session",
                                        true, false, this, &HVDInputEditQt::add_recipe, "Ctrl+I");
    buttonBox->add_help_button(this, "cal_inputedit.html",
                               "This main window lets edit the details of a food or exercise.");
    // The constructor leaves the fields unfilled; the first fill comes through refresh_pressed
    // when opening has finished.
    connect(this, &HVDialogQt::finish_opening, this, &HVDInputEditQt::refresh_pressed);
    connect(table, &HVTableWidgetQt::enterPressed, this, &HVDInputEditQt::enter_pressed);
    connect(table, &HVTableWidgetQt::text_changed, this, &HVDInputEditQt::reread);
    table->set_pass_enter(false);
    return HVErrC_ok;
}

// These fields are hidden but still filled by update_display, and apply still reads them back, so
// they must keep valid contents.
void HVDInputEditQt::hide_one_off_fields() {
    for (QWidget* w : std::initializer_list<QWidget*>{editCombo, editLabel, servingNameField, servingNameLabel,
                                                      categoryField, categoryLabel})
        w->hide();
}

std::ostream& HVDInputEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("InputEditQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

HVDInput* HVDInputEditQt::find_input(int id) const { return m_database->cal_mgr()->find_input(id); }

// The guide shows only while the earliest record date comes back as the end of time; once there is
// a real date it stays hidden.
void HVDInputEditQt::update_guide() {
    if (!m_database->cal_mgr()->earliest_record_date(-1).is_end_of_time())
        guideForm->hide();
    else
        guideForm->set_page("guide_foodedit.html", true);
}

int HVDInputEditQt::update_display() {
    // Once closing, a new input may already be gone again (Cancel deleted it).
    if (is_closing()) return HVErrC_ok;
    HVCalMgr* manager = m_database->cal_mgr();
    update_guide();
    nameField->set_text(m_input->name(), false, false);
    // Without the block, setting the text would call on_categoryField_textChanged, which rebuilds
    // the table before typed_cell below has noted where the user is typing.
    categoryField->blockSignals(true);
    categoryField->m_completer.set_choices(manager->input_categories(m_food));
    categoryField->set_text(m_input->category(), false, false);
    categoryField->blockSignals(false);
    // The form's initial width of 856 leaves room for the web text, while at 799 it is hidden. The
    // width is tested on a redraw, not on a resize.
    const bool web = m_showWeb && width() >= kWebMinWidth;
    webTextField->setVisible(web);
    webTextField->setMaximumWidth(web ? QWIDGETSIZE_MAX : 1);
    // What Ok reads back stays as the user typed or chose it.
    HVDCalFieldQt::show_unless_changed(servingNameField, m_input->serving_name());
    if (!m_food) servingNameLabel->setText("Session Name");
    if (!m_shown) {
        HVIdString modes;
        fill_id_combo(editCombo, HVDInput::edit_values_names(modes), m_input->edit_values());
        bmrCheckbox->setChecked(m_input->include_bmr());
    }
    if (is_error(update_mets_fields())) return trace_error(HV_LOCATION);
    std::string mets;
    HVDCalFieldQt::show_unless_changed(metsField, format_double_unless(mets, m_input->mets(), "%.1f", 0));
    bmrCheckbox->setVisible(!m_food);
    // The rows are made anew: typing in a cell goes on in the new one.
    const TypedCell typing = typed_cell();
    if (is_error(fill_values_table())) return trace_error(HV_LOCATION);
    type_on_in(typing);
    if (!m_shown) favouriteButton->setChecked(m_input->is_favourite());
    // Set last, so that a first fill that failed on the way is done in full the next time.
    m_shown = true;
    return HVErrC_ok;
}

// Once the editor has opened, the user starts on the name or on the first
// value to fill; a redraw leaves the focus where the user is.
void HVDInputEditQt::take_first_focus() {
    if (m_focusValues) {
        focus_targets();
        return;
    }
    nameField->setFocus(Qt::OtherFocusReason);
    nameField->selectAll();
}

// Finds the cell from the Row and Col properties on the focused line edit. Focus outside the
// table, or on another kind of widget, gives row -1, which type_on_in ignores.
HVDInputEditQt::TypedCell HVDInputEditQt::typed_cell() const {
    const auto* edit = qobject_cast<const HVLineEditQt*>(focusWidget());
    if (edit == nullptr || !table->isAncestorOf(edit)) return TypedCell{-1, -1, 0};
    return TypedCell{edit->property("Row").toInt(), edit->property("Col").toInt(), edit->cursorPosition()};
}

void HVDInputEditQt::type_on_in(const TypedCell& cell) {
    if (cell.row < 0) return;
    table->edit_cell(cell.row, cell.column);
    if (auto* edit = qobject_cast<HVLineEditQt*>(table->cellWidget(cell.row, cell.column)))
        edit->setCursorPosition(cell.cursor);
}

// Called again when the category changes as well as on each redraw, as the input's answer to
// uses_mets may differ then. A one-off copy never shows the field.
int HVDInputEditQt::update_mets_fields() {
    const bool shown = !m_oneOff && m_input->uses_mets(m_database->cal_mgr());
    metsField->setVisible(shown);
    metsLabel->setVisible(shown);
    return HVErrC_ok;
}

// Copies the form into the input, and with ok set also commits. A table that reads with severity 2
// or more stops it before the other fields are copied; lower severities pass. With ok false, or an
// input that is not locked, the values stay in the input and nothing is stored.
int HVDInputEditQt::apply(bool ok) {
    if (status_severity(read_table()) >= 2) return trace_error(HV_LOCATION);
    m_input->assign_category(categoryField->get_text());
    m_input->set_serving_name(servingNameField->get_text());
    m_input->set_edit_values(editCombo->currentData().toInt());
    m_input->set_mets(text_to_double(metsField->get_text(), 0));
    m_input->set_include_bmr(bmrCheckbox->isChecked());
    m_input->set_favourite(favouriteButton->isChecked());
    if (!ok || !m_input->is_locked()) return HVErrC_ok;
    apply_unit_changes();
    // Category, units and links change without a mark: the commit must still store them.
    if (!(*m_opened == *m_input)) m_input->mark_modified(HV_LOCATION, true);
    if (is_error(m_database->commit_edit(m_input->id(), "Edit Input"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The recipes that use this input follow its unit changes only once the edit is
// kept, each change in turn; the input keeps the serve it has now.
void HVDInputEditQt::apply_unit_changes() {
    if (m_unitChanges.empty()) return;
    // Size and units are copied out first, because the replay below passes this same input through
    // older units and sizes; the copies then restore the serve the user ended with.
    const double size = m_input->serving_size();
    const std::string units = m_input->serving_units();
    for (const UnitChange& change : m_unitChanges)
        m_database->cal_mgr()->change_serving(m_input, change.units, change.oldSize, change.newSize);
    m_unitChanges.clear();
    m_input->set_serving_size(size, false);
    m_input->assign_serving_units(units);
}

// Gives 0 for an input with a negative id, which keeps an accepted edit apart from the -1 that
// cancel_pressed sends.
int HVDInputEditQt::input_result() const { return m_input->id() < 0 ? 0 : m_input->id(); }

// Each step runs only if the one before stayed below severity 2, so a failed apply leaves the
// dialog open with what was typed. The other displays are refreshed after the commit and before
// closing.
void HVDInputEditQt::ok_pressed() {
    if (is_closing()) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    if (guard_slot([this] { return update_display_all(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(input_result(), false); }, HV_LOCATION);
}

void HVDInputEditQt::cancel_pressed() {
    if (is_closing()) return;
    // If the edit cannot be undone, the dialog stays open and the pending unit changes are kept.
    if (m_input->is_locked() &&
        guard_slot([this] { return m_database->cancel_edit(m_input->id()); }, HV_LOCATION) >= 2)
        return;
    m_unitChanges.clear();
    // The result is a plain -1, not input_result(), because cancelling may have deleted the input
    // that it would read.
    guard_slot([this] { return close_dialog(-1, false); }, HV_LOCATION);
}

void HVDInputEditQt::on_nameField_textChanged(QString text) {
    m_input->set_name(text.toUtf8().toStdString());
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}

// The table's rows are filled again for the new category before the METs field is shown or hidden;
// a failed fill skips the second step.
void HVDInputEditQt::on_categoryField_textChanged(QString text) {
    m_input->assign_category(text.toUtf8().toStdString());
    if (guard_slot([this] { return fill_values_table(); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return update_mets_fields(); }, HV_LOCATION);
}

void HVDInputEditQt::on_table_itemChanged(QTableWidgetItem*) { reread(); }

void HVDInputEditQt::text_changed(int, int, int, string) { reread(); }

// Return closes an existing input's editor from the last value; a cell that
// only lost the focus (to Cancel, say) finishes its edit without closing.
void HVDInputEditQt::enter_pressed(int row, int column) {
    if (is_closing()) return;
    reread();
    QWidget* editor = table->cellWidget(row, column);
    // A cell without an editor widget counts as returned. In a table of 8 rows, Return in row 7,
    // column 0 closes an existing input; in row 6, or in another column, it only rereads.
    const bool returned = editor == nullptr || editor->hasFocus();
    if (column == 0 && row == table->rowCount() - 1 && !m_isNew && returned) ok_pressed();
}

// Return in a value cell has finished that cell's edit (enter_pressed): it must
// not go on to the dialog's default button as well.
void HVDInputEditQt::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && table->isAncestorOf(focusWidget())) {
        event->accept();
        return;
    }
    HVDialogQt::keyPressEvent(event);
}

// Reads the cells into the input, then writes the target cells and recipe columns back from it.
// Signals are blocked during the rewrite because a changed item would call on_table_itemChanged,
// and so this method, again.
void HVDInputEditQt::reread() {
    if (guard_slot([this] { return read_table(); }, HV_LOCATION) >= 2) return;
    table->blockSignals(true);
    rewrite_target_cells();
    table->blockSignals(false);
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}

// The table is read before the redraw so that typed values are not overwritten from an older
// input. The focus is set after it, when the rows to focus exist.
void HVDInputEditQt::refresh_pressed() {
    if (guard_slot([this] { return read_table(); }, HV_LOCATION) >= 2) return;
    if (guard_slot([this] { return update_display(); }, HV_LOCATION) >= 2) return;
    take_first_focus();
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}

void HVDInputEditQt::redraw() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

// Picks the first empty value from row 2 on, else the first target whose energy is not derived,
// else row 2. If row 2 holds 120 and row 3 is empty, row 3 is edited; the second loop then does
// not run, as row is no longer negative.
void HVDInputEditQt::focus_targets() {
    table->setFocus(Qt::OtherFocusReason);
    HVCalMgr* manager = m_database->cal_mgr();
    int row = -1;
    for (int r = 2; r < table->rowCount() && row < 0; ++r)
        if (table->cell_text(r, 0).empty()) row = r;
    for (int r = 2; r < table->rowCount() && row < 0; ++r)
        if (!m_input->is_derived_energy_target(table->cell_id(r, 0).m_id, manager)) row = r;
    table->edit_cell(row < 0 ? 2 : row, 0);
}

// The chooser for an ingredient, a merge or (input set) a food-table update;
// its result, the chosen input's id or 0, goes to the slot.
bool HVDInputEditQt::open_chooser(HVDInput* input, const char* slot) {
    const HVSlotQt callback(this, slot);
    return guard_slot([&] {
        return HVDInputSelectQt::open(m_database, m_food, false, true, std::string(), std::string(), input, callback,
                                      this);
    }, HV_LOCATION) < 2;
}

void HVDInputEditQt::update_fooddb() { open_chooser(m_input, "1input_updated( int )"); }

// The id is ignored: update_fooddb gave the chooser this dialog's own input, so the fields and
// columns are simply redrawn from it.
void HVDInputEditQt::input_updated(int) {
    if (guard_slot([this] { return update_display(); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}
