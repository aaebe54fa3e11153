// A form item's kinds, value and settings, and its reports when the user changes it.
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformitemqtimpl.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/maths/hvgeopoint.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"

#include <algorithm>

// The other constructors delegate to this one, so reset has given each setting a defined value
// before they store theirs. There is no QObject parent, so whoever creates the item must delete
// it.
HVFormItemQt::HVFormItemQt() : QObject(nullptr), impl(new HVFormItemQtImpl) { reset(); }

HVFormItemQt::HVFormItemQt(const std::string& label, const std::string& value, bool readOnly) : HVFormItemQt() {
    set_kind(readOnly ? TypeReadOnly : TypeText, label, value);
}

// Any type other than TypeChoice gives a TypeText item, whatever was passed, with the choices
// offered as completions.
HVFormItemQt::HVFormItemQt(DataType type, const std::string& label, const std::string& value,
                           const std::vector<std::string>& choices)
    : HVFormItemQt() {
    if (type == TypeChoice)
        set_choice(label, value, choices);
    else
        set_text_with_completions(label, value, choices);
}

HVFormItemQt::HVFormItemQt(const std::string& label, bool checked) : HVFormItemQt() { set_check(label, checked); }

HVFormItemQt::HVFormItemQt(const std::string& label, int value, const std::string& format) : HVFormItemQt() {
    set_integer(label, value, format);
}

// The date is turned into text here because set_date takes text and stores it unchanged.
HVFormItemQt::HVFormItemQt(const std::string& label, const HVDate& date) : HVFormItemQt() {
    set_date(label, date.format(HVLocale::instance()->date_format()));
}

HVFormItemQt::HVFormItemQt(const std::string& label, const HVDuration& duration) : HVFormItemQt() {
    set_duration(label, duration);
}

HVFormItemQt::HVFormItemQt(const std::string& label, const HVGeoPoint& point) : HVFormItemQt() {
    set_location(label, point);
}

HVFormItemQt::HVFormItemQt(const std::string& label, const std::string& value, bool isFile,
                           const std::string& pathFilter, const std::string& startDir)
    : HVFormItemQt() {
    set_file(label, value, isFile, pathFilter, startDir);
}

// The item deletes the widgets it made, and a deleted widget takes itself out of its Qt parent.
// Widgets never made are null, which delete accepts. impl goes last because the lines above read
// the pointers from it.
HVFormItemQt::~HVFormItemQt() {
    delete impl->m_labelWidget;
    // The line edit owns its browse button: let it forget the button too.
    if (impl->m_lineEdit) impl->m_lineEdit->set_inline_widget(nullptr);
    delete impl->m_lineEdit;
    delete impl->m_comboBox;
    delete impl->m_checkBox;
    delete impl->m_valueLabel;
    delete impl;
}

// Writes the settings and the value, with the choices numbered from 0. The id, the owner and the
// widgets are left out.
std::ostream& HVFormItemQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVFormItemQt", &out, indent);
    d.add("impl->m_dataType", dump_text(impl->m_dataType));
    d.add("impl->m_label", impl->m_label);
    d.add("impl->m_value", impl->m_value);
    d.add("impl->m_completer", dump_of(impl->m_completer));
    d.add("impl->m_isFile", dump_text(impl->m_isFile));
    d.add("impl->m_pathFilter", impl->m_pathFilter);
    d.add("impl->m_pathStartDir", impl->m_pathStartDir);
    for (size_t i = 0; i < impl->m_choice.size(); ++i)
        d.add("impl->m_choice", impl->m_choice[i], static_cast<int>(i));
    d.add("impl->m_fieldWidth", dump_text(impl->m_fieldWidth));
    d.add("impl->m_fieldHeight", dump_text(impl->m_fieldHeight));
    d.add("impl->m_signalFinalEdit", dump_text(impl->m_signalFinalEdit));
    return d.flush();
}

// Puts back the defaults: an empty text item with a file filter and start folder that are empty
// too. The widget pointers are only forgotten, not deleted, which suits the constructor's call,
// when there are none yet.
void HVFormItemQt::reset() {
    impl->m_dataType = TypeText;
    impl->m_label.clear();
    impl->m_value.clear();
    impl->m_id = 0;
    impl->m_completer.reset();
    impl->m_isFile = true;
    impl->m_pathFilter.clear();
    impl->m_pathStartDir.clear();
    impl->m_choice.clear();
    // Used as the minimum width when a line edit, combo box or value label is made.
    impl->m_fieldWidth = 100;
    impl->m_fieldHeight = -1;
    impl->m_signalFinalEdit = false;
    impl->m_labelWidget = nullptr;
    impl->m_lineEdit = nullptr;
    impl->m_comboBox = nullptr;
    impl->m_checkBox = nullptr;
    impl->m_browseButton = nullptr;
    impl->m_valueLabel = nullptr;
    impl->m_owner = nullptr;
}

// Shared by the set_ methods. It replaces the type, label and value and nothing else, so
// completions, choices and file settings from an earlier call stay until reset. Widgets already
// made show the change at the next create_editor.
void HVFormItemQt::set_kind(int type, const std::string& label, const std::string& value) {
    impl->m_dataType = type;
    impl->m_label = label;
    impl->m_value = value;
}

void HVFormItemQt::set_read_only(const std::string& label, const std::string& value) {
    set_kind(TypeReadOnly, label, value);
}

void HVFormItemQt::set_text(const std::string& label, const std::string& value) { set_kind(TypeText, label, value); }

void HVFormItemQt::set_text_with_completions(const std::string& label, const std::string& value,
                                             const std::vector<std::string>& choices) {
    set_kind(TypeText, label, value);
    impl->m_completer.set_choices(choices);
}

void HVFormItemQt::set_check(const std::string& label, bool checked) {
    // The same two texts that on_check_modified stores, so a value reads alike whether the program
    // or the user set it.
    set_kind(TypeCheck, label, checked ? "1" : "0");
}

void HVFormItemQt::set_integer(const std::string& label, int value, const std::string& format) {
    // The value kept is the formatted text, not the number, so code reading value() must expect
    // the locale's format.
    set_kind(TypeInteger, label, HVLocale::instance()->format_integer(value, format));
}

void HVFormItemQt::set_real(const std::string& label, double value, const std::string& format) {
    set_kind(TypeReal, label, HVLocale::instance()->format_number(value, format));
}

void HVFormItemQt::set_date(const std::string& label, const std::string& dateText) {
    set_kind(TypeDate, label, dateText);
}

void HVFormItemQt::set_duration(const std::string& label, const HVDuration& duration) {
    set_kind(TypeDuration, label, duration.to_clock_text(false));
}

void HVFormItemQt::set_location(const std::string& label, const HVGeoPoint& point) {
    set_kind(TypeLocation, label, point.to_text());
}

// The three extra settings are read when the browse button opens the file chooser; isFile is
// handed on negated there.
void HVFormItemQt::set_file(const std::string& label, const std::string& value, bool isFile,
                            const std::string& pathFilter, const std::string& startDir) {
    set_kind(TypeFile, label, value);
    impl->m_isFile = isFile;
    impl->m_pathFilter = pathFilter;
    impl->m_pathStartDir = startDir;
}

void HVFormItemQt::set_choice(const std::string& label, const std::string& value,
                              const std::vector<std::string>& choices) {
    set_kind(TypeChoice, label, value);
    // Give the choices before create_editor makes the combo box: it is filled once, at that
    // moment.
    impl->m_choice = choices;
}

// Stores the text without a signal and without touching the widget. The next create_editor shows
// it, unless the user has the focus in a line edit, combo box or check box.
void HVFormItemQt::set_value(const std::string& value) { impl->m_value = value; }
void HVFormItemQt::set_id(int id) { impl->m_id = id; }
int HVFormItemQt::id() const { return impl->m_id; }
const std::string& HVFormItemQt::label() const { return impl->m_label; }
const std::string& HVFormItemQt::value() const { return impl->m_value; }
int HVFormItemQt::data_type() const { return impl->m_dataType; }
const std::vector<std::string>& HVFormItemQt::choices() const { return impl->m_choice; }
void HVFormItemQt::set_field_width(int width) { impl->m_fieldWidth = width; }
void HVFormItemQt::set_signal_final_edit(bool on) { impl->m_signalFinalEdit = on; }

QLabel* HVFormItemQt::label_widget() const { return impl->m_labelWidget; }
HVLineEditQt* HVFormItemQt::line_edit() const { return impl->m_lineEdit; }
QComboBox* HVFormItemQt::combo_box() const { return impl->m_comboBox; }
QCheckBox* HVFormItemQt::check_box() const { return impl->m_checkBox; }
QPushButton* HVFormItemQt::browse_button() const { return impl->m_browseButton; }
QLabel* HVFormItemQt::value_label() const { return impl->m_valueLabel; }

// Needs the widget to exist: before create_editor the text is dropped, not kept for later.
void HVFormItemQt::set_tooltip(const std::string& text) {
    QWidget* target = editor();
    if (target == nullptr) target = impl->m_valueLabel;
    if (target != nullptr) target->setToolTip(QString::fromStdString(text));
}

// The widget the user can change, or null for a read-only item and before create_editor. The value
// label is left out on purpose; field_widget adds it.
QWidget* HVFormItemQt::editor() const {
    if (impl->m_lineEdit) return impl->m_lineEdit;
    if (impl->m_comboBox) return impl->m_comboBox;
    return impl->m_checkBox;
}

// Used for measuring, where a read-only item's value label takes up room like an editor does.
QWidget* HVFormItemQt::field_widget() const {
    QWidget* field = editor();
    return field ? field : impl->m_valueLabel;
}

// Returns false when there is nothing to edit, so a caller can try another item. In a line edit
// the whole text is selected, so typing replaces it.
bool HVFormItemQt::take_focus() {
    if (impl->m_lineEdit) {
        impl->m_lineEdit->setFocus(Qt::OtherFocusReason);
        impl->m_lineEdit->selectAll();
        return true;
    }
    QWidget* other = editor();
    if (other == nullptr) return false;
    other->setFocus(Qt::OtherFocusReason);
    return true;
}

// Label and field side by side, with a missing widget counting as 0: a label of 60 and a field of
// 100 give 160. Spacing is not included.
int HVFormItemQt::preferred_width() const {
    const int labelWidth = impl->m_labelWidget ? impl->m_labelWidget->sizeHint().width() : 0;
    const QWidget* field = field_widget();
    return labelWidth + (field ? field->sizeHint().width() : 0);
}

int HVFormItemQt::row_height(int columns, int spacing) const {
    const int labelHeight = impl->m_labelWidget ? impl->m_labelWidget->sizeHint().height() : 0;
    const QWidget* field = field_widget();
    const int fieldHeight = field ? field->sizeHint().height() : 0;
    // One column stacks the label over the field. With heights 20 and 24 and a spacing of 4 this
    // gives 20 + 24 + 8 = 52; beside each other they need 4 + 24 = 28.
    if (columns == 1) return labelHeight + fieldHeight + 2 * spacing;
    return spacing + std::max(labelHeight, fieldHeight);
}

// The common end of the user's changes. The value is stored before the signals go out, so a
// receiver that calls value() sees the new text. With the item's signals blocked the value is
// still stored.
void HVFormItemQt::store_and_emit(const std::string& value) {
    impl->m_value = value;
    const QString text = QString::fromStdString(value);
    emit value_changed(QString::fromStdString(impl->m_label), text);
    emit id_changed(impl->m_id, text);
}

// Runs on every change of the line edit's text, also one made by setText in code, so value()
// follows each keystroke.
void HVFormItemQt::on_field_modified(QString text) { store_and_emit(text.toStdString()); }

// Enter or leaving the field reports the text once more, though on_field_modified has stored it
// already; receivers must accept the same value twice.
void HVFormItemQt::on_field_finished() {
    if (impl->m_lineEdit) store_and_emit(impl->m_lineEdit->text().toStdString());
}

void HVFormItemQt::on_combo_modified(int index) {
    // Qt sends index -1 when a combo box has no current entry; the test keeps that from replacing
    // the value.
    if (impl->m_comboBox && index >= 0 && index < impl->m_comboBox->count())
        store_and_emit(impl->m_comboBox->itemText(index).toStdString());
}

void HVFormItemQt::on_check_modified(int state) {
    if (impl->m_checkBox) store_and_emit(state == Qt::Checked ? "1" : "0");
}

void HVFormItemQt::browse_finished(string text) {
    // No explicit store is needed: setText raises textChanged, which reaches on_field_modified. A
    // text equal to the shown one raises nothing.
    if (impl->m_lineEdit) impl->m_lineEdit->setText(QString::fromStdString(text));
}

void HVFormItemQt::confirm_filename(string path) {
    // An empty path leaves the field and the value unchanged.
    if (path.empty() || impl->m_lineEdit == nullptr) return;
    impl->m_lineEdit->set_text(path, false, false);
    // The text is read back from the field, so the stored value is what the user sees there.
    store_and_emit(impl->m_lineEdit->text().toStdString());
}
