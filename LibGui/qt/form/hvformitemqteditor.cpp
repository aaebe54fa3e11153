// Creating and refreshing the widgets of a form item.
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformitemqtimpl.h"

#include "LibCore/error/hverror.h"

#include <QGridLayout>
#include <QIcon>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

// The four widgets a field can have; the ten data types are reduced to these.
enum EditorKind { KindValueLabel, KindCheck, KindCombo, KindLine };

EditorKind editor_kind(int type) {
    if (type == HVFormItemQt::TypeReadOnly) return KindValueLabel;
    if (type == HVFormItemQt::TypeCheck) return KindCheck;
    if (type == HVFormItemQt::TypeChoice) return KindCombo;
    // Numbers, dates, durations, locations and files are all edited as text, and so is any type
    // not named above.
    return KindLine;
}

// Keep this in step with on_browse, which has a branch for these same three types: a button for
// any other type would do nothing.
bool has_browse(int type) {
    return type == HVFormItemQt::TypeDate || type == HVFormItemQt::TypeLocation || type == HVFormItemQt::TypeFile;
}

// With mode 1 the label stands above its field, otherwise beside it.
void place(QGridLayout* grid, QWidget* widget, int row, int mode, bool isField) {
    if (grid == nullptr) return;
    // Stacked rows take two grid rows each: row 3 puts its label in grid row 6 and its field in
    // row 7, both in column 0. Otherwise both stand in row 3, in columns 0 and 1.
    if (mode == 1)
        grid->addWidget(widget, 2 * row + (isField ? 1 : 0), 0);
    else
        grid->addWidget(widget, row, isField ? 1 : 0);
}

}  // namespace

std::string HVFormItemQt::shown_label() const {
    // Works on a copy, because the stored label, underscores included, is what value_changed
    // sends.
    std::string label = impl->m_label;
    for (char& c : label)
        if (c == '_') c = ' ';
    return label;
}

// Brings the widgets in line with the stored type, label and value. A failure comes back as a
// status, while an exception is passed on with this place added to its trace.
int HVFormItemQt::create_editor(QWidget* parent, QWidget* owner, QGridLayout* grid, int row, int mode) {
    try {
        const int kind = editor_kind(impl->m_dataType);
        refresh_label(parent, grid, row, mode);
        delete_other_editors(kind);
        int status = HVErrC_ok;
        if (kind == KindLine)
            status = refresh_line_edit(parent, grid, row, mode);
        else if (kind == KindCombo)
            status = refresh_combo_box(parent, grid, row, mode);
        else if (kind == KindCheck)
            status = refresh_check_box(parent, grid, row, mode);
        else
            status = refresh_value_label(parent, grid, row, mode);
        if (is_error(status)) return trace_error(HV_LOCATION);
        // After the line edit has been made, because the button is placed inside it.
        if (has_browse(impl->m_dataType)) add_browse_button();
        impl->m_owner = owner;
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

void HVFormItemQt::refresh_label(QWidget* parent, QGridLayout* grid, int row, int mode) {
    const QString text = QString::fromStdString(shown_label());
    if (impl->m_labelWidget) {
        // A label that exists keeps its parent and its place in the grid; only its text can
        // change.
        if (impl->m_labelWidget->text() != text) impl->m_labelWidget->setText(text);
        return;
    }
    impl->m_labelWidget = new QLabel(text, parent);
    // Labels may be names from stored records: never read as markup.
    impl->m_labelWidget->setTextFormat(Qt::PlainText);
    place(grid, impl->m_labelWidget, row, mode, false);
}

void HVFormItemQt::delete_other_editors(int kind) {
    if (kind != KindLine && impl->m_lineEdit) {
        // The browse button lives inside the line edit and goes with it.
        delete impl->m_lineEdit;
        // Cleared so that add_browse_button makes a new button if the item gets a line edit again.
        impl->m_browseButton = nullptr;
    }
    if (kind != KindCombo) delete impl->m_comboBox;
    if (kind != KindCheck) delete impl->m_checkBox;
    if (kind != KindValueLabel) delete impl->m_valueLabel;
}

int HVFormItemQt::refresh_line_edit(QWidget* parent, QGridLayout* grid, int row, int mode) {
    if (!impl->m_lineEdit) {
        impl->m_lineEdit = new HVLineEditQt(parent);
        impl->m_lineEdit->setMinimumWidth(impl->m_fieldWidth);
        place(grid, impl->m_lineEdit, row, mode, true);
        // Connected only when the line edit is made. Connecting at each refresh would report every
        // change several times.
        connect(impl->m_lineEdit, &QLineEdit::textChanged, this, &HVFormItemQt::on_field_modified);
        connect(impl->m_lineEdit, &QLineEdit::editingFinished, this, &HVFormItemQt::on_field_finished);
        impl->m_lineEdit->set_select_on_focus(true);
    }
    // Handed over on every refresh, so completions set after the line edit was made still take
    // effect.
    impl->m_lineEdit->m_completer = impl->m_completer;
    // A field that shows the value already keeps its mark of the user's typing.
    const QString value = QString::fromStdString(impl->m_value);
    // While the user is in the field its text is left alone, so a refresh cannot overwrite
    // half-typed input.
    if (!impl->m_lineEdit->hasFocus() && impl->m_lineEdit->text() != value) {
        // Blocks the signals of the item, not of the line edit. on_field_modified still runs and
        // stores the text, but value_changed and id_changed stay quiet, since the program made
        // this change and not the user.
        const QSignalBlocker blocker(this);
        impl->m_lineEdit->setText(value);
    }
    impl->m_lineEdit->layout_inline_buttons();
    return HVErrC_ok;
}

int HVFormItemQt::refresh_combo_box(QWidget* parent, QGridLayout* grid, int row, int mode) {
    if (!impl->m_comboBox) {
        impl->m_comboBox = new QComboBox(parent);
        impl->m_comboBox->setMinimumWidth(impl->m_fieldWidth);
        place(grid, impl->m_comboBox, row, mode, true);
        // Filled before the connection below. Adding the first entry makes it current, so with
        // choices A and B and the value B, a connected slot would already have stored A.
        for (const std::string& choice : impl->m_choice) impl->m_comboBox->addItem(QString::fromStdString(choice));
        impl->m_comboBox->setEditable(false);
        connect(impl->m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &HVFormItemQt::on_combo_modified);
    }
    if (!impl->m_comboBox->hasFocus()) {
        const QSignalBlocker blocker(this);
        const QString value = QString::fromStdString(impl->m_value);
        // Of equal choices the last one ends up current. A value that matches none leaves the
        // current entry and the stored value as they are.
        for (int i = 0; i < impl->m_comboBox->count(); ++i)
            if (impl->m_comboBox->itemText(i) == value) impl->m_comboBox->setCurrentIndex(i);
    }
    return HVErrC_ok;
}

int HVFormItemQt::refresh_check_box(QWidget* parent, QGridLayout* grid, int row, int mode) {
    if (!impl->m_checkBox) {
        impl->m_checkBox = new QCheckBox(parent);
        place(grid, impl->m_checkBox, row, mode, true);
        connect(impl->m_checkBox, &QCheckBox::stateChanged, this, &HVFormItemQt::on_check_modified);
    }
    if (!impl->m_checkBox->hasFocus()) {
        // As in the other editors, the tick is stored through the slot but not announced.
        const QSignalBlocker blocker(this);
        // Any text that starts with a number other than 0 ticks the box: "1" and "12" do, while
        // "0", an empty text and "yes" do not.
        const bool ticked = std::strtol(impl->m_value.c_str(), nullptr, 10) != 0;
        impl->m_checkBox->setChecked(ticked);
        // Also when the box's state did not change, so the value is always "1" or "0".
        impl->m_value = ticked ? "1" : "0";
    }
    return HVErrC_ok;
}

// The label takes no input, so it needs no connection and no focus test, and its text is simply
// set anew each time.
int HVFormItemQt::refresh_value_label(QWidget* parent, QGridLayout* grid, int row, int mode) {
    if (!impl->m_valueLabel) {
        impl->m_valueLabel = new QLabel(parent);
        impl->m_valueLabel->setStyleSheet("background: white;");
        // Data is never read as markup.
        impl->m_valueLabel->setTextFormat(Qt::PlainText);
        impl->m_valueLabel->setMinimumWidth(impl->m_fieldWidth);
        place(grid, impl->m_valueLabel, row, mode, true);
    }
    impl->m_valueLabel->setText(QString::fromStdString(impl->m_value));
    return HVErrC_ok;
}

void HVFormItemQt::add_browse_button() {
    // A second call changes nothing, so refreshing an item neither adds another button nor
    // connects the click twice.
    if (impl->m_browseButton || !impl->m_lineEdit) return;
    QPushButton* button = HVLineEditQt::create_inline_button(impl->m_lineEdit);
    button->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
    // A picture alone: a screen reader names the button by its row.
    button->setAccessibleName(tr("Choose %1").arg(QString::fromStdString(shown_label())));
    impl->m_lineEdit->set_inline_widget(button);
    impl->m_browseButton = button;
    connect(button, &QPushButton::clicked, this, &HVFormItemQt::on_browse);
    // refresh_line_edit laid the field out before this button existed, so it has to be done again.
    impl->m_lineEdit->layout_inline_buttons();
}
