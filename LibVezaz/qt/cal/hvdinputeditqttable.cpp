// The editor's values table: one row per applicable target, a column per
// ingredient and a Total; how typed cells reach the input.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {

// Targets with this value id get no row in the table.
const int kEnergyValue = 0;
const int kAmountRow = 0;
const int kUnitsRow = 1;
// Row kFirstTargetRow + i belongs to m_rowTargets[i]: the third target, i = 2, is in row 4. The
// column fillers count on this, so rows and m_rowTargets must be rebuilt together.
const int kFirstTargetRow = 2;
const int kMinColumnWidth = 120;
const int kCellButtonWidth = 30;
const char* const kEditIcon = ":/images/16/Edit.png";

const QColor kGrey(220, 220, 220);
const QColor kMismatch(255, 0, 0);
const QColor kTotal(220, 255, 255);

QString qt_text(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Six significant digits, so 33.3333333 shows as 33.3333. read_table compares cell text with the
// result of this same function, so a cell filled in another format would look as if the user had
// typed in it.
std::string size_text(double size) { return QString::number(size, 'g', 6).toStdString(); }

// An item that carries an id (the unset id unless given).
QTableWidgetItem* new_item(const std::string& text, const HVId& id = HVId()) {
    auto* item = new QTableWidgetItem(qt_text(text));
    // The id is stored in the item as text, apart from what the cell displays.
    item->setData(Qt::UserRole, QVariant(id.to_qline()));
    return item;
}

// A cell that shows a value and cannot be typed into.
QTableWidgetItem* shown_item(const std::string& text, const QColor& colour, Qt::ItemFlags flags, bool right,
                             const HVId& id = HVId()) {
    QTableWidgetItem* item = new_item(text, id);
    item->setFlags(flags);
    item->setBackground(colour);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// Rebuilds the table from nothing: the rows first, then column 0 with the values of the input
// itself, and last the ingredient and Total columns through fill_recipe_table. What was typed but
// not yet read by read_table is lost.
int HVDInputEditQt::fill_values_table() {
    HVCalMgr* manager = m_database->cal_mgr();
    m_rowTargets.clear();
    HVPtrArray<HVDCalTarget> targets = manager->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        if (target->value_id() != kEnergyValue && target->applies_to(m_food, !m_food, m_input->category()))
            m_rowTargets.push_back(target->id());
    }
    // Keeps the table's signals quiet while it is filled, so that cells set by code are not
    // reported as edits.
    table->blockSignals(true);
    table->clear();
    // clear() empties the table but keeps its dimensions, so the rows are dropped here and then
    // added again in the new number.
    table->setRowCount(0);
    if (table->columnCount() < 1) table->setColumnCount(1);
    table->setRowCount(kFirstTargetRow + static_cast<int>(m_rowTargets.size()));
    // The two fixed rows have negative ids, which keeps them apart from targets, whose ids are not
    // negative.
    table->setVerticalHeaderItem(kAmountRow, new_item("Amount", HVId(-2)));
    table->setVerticalHeaderItem(kUnitsRow, new_item("Units", HVId(-1)));
    add_size_cells();
    add_units_cell();
    for (size_t i = 0; i < m_rowTargets.size(); ++i) {
        const int id = m_rowTargets[i];
        const int row = kFirstTargetRow + static_cast<int>(i);
        const HVDCalTarget* target = manager->find_target(id);
        const int units = target->units();
        const std::string heading = target->name() + " (" + HVUnits::unit_name(units) + ")";
        table->setVerticalHeaderItem(row, new_item(heading, HVId(id)));
        // The amount is for one serve. read_table asks for the text with the same arguments to
        // find out whether the cell was edited, so the two calls must stay alike.
        table->add_edit_cell(row, 0, HVId(id), m_input->scaled_amount_text(id, units, 1.0, 0), false)
            ->setAccessibleName(tr("%1 per serve").arg(qt_text(heading)));
    }
    table->blockSignals(false);
    if (is_error(fill_recipe_table())) return trace_error(HV_LOCATION);
    table->resizeColumnsToContents();
    // Columns sized to their contents can be too narrow to work with; they are only widened here,
    // so a column of 200 stays and one of 80 becomes 120.
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->columnWidth(c) < kMinColumnWidth) table->setColumnWidth(c, kMinColumnWidth);
    return HVErrC_ok;
}

// An existing input's size is changed through its button, a new one's typed.
void HVDInputEditQt::add_size_cells() {
    const std::string size = size_text(m_input->serving_size());
    if (m_isNew) {
        // A plain item can be typed into, and read_table picks the size up from it. The cell of an
        // existing input cannot be edited, so its text still matches there and the size is left
        // alone.
        table->setItem(kAmountRow, 0, new_item(size));
        return;
    }
    table->setItem(kAmountRow, 0, shown_item(size, kGrey, Qt::ItemIsSelectable | Qt::ItemIsEnabled, true));
    QPushButton* button = add_cell_button(kAmountRow, 0, kEditIcon,
                                          "Adjust the serving size and other values at the same time.",
                                          tr("Change the serving size"));
    connect(button, &QPushButton::clicked, this, &HVDInputEditQt::change_size);
}

void HVDInputEditQt::add_units_cell() {
    const std::string& units = m_input->serving_units();
    if (!m_isNew) {
        table->setItem(kUnitsRow, 0, shown_item(units, kGrey, Qt::ItemIsSelectable | Qt::ItemIsEnabled, true));
        QPushButton* button = add_cell_button(kUnitsRow, 0, kEditIcon,
                                              "Adjust the serving units without changing the actual value.",
                                              tr("Change the serving units"));
        connect(button, &QPushButton::clicked, this, &HVDInputEditQt::change_units);
        return;
    }
    // An empty cell that takes no typing lies under the combo, which covers it and does the
    // editing.
    table->setItem(kUnitsRow, 0, shown_item(std::string(), Qt::white, Qt::ItemIsSelectable | Qt::ItemIsEnabled,
                                            false));
    auto* combo = new QComboBox(table);
    combo->setObjectName("unitsCombo");
    combo->setEditable(true);
    for (const std::string& name : m_database->cal_mgr()->serving_unit_names()) combo->addItem(qt_text(name));
    // Set before the signal is connected below; otherwise filling the combo would call set_units
    // and refill the recipe table in the middle of fill_values_table.
    combo->setEditText(qt_text(units));
    table->setCellWidget(kUnitsRow, 0, combo);
    connect(combo, &QComboBox::editTextChanged, this, &HVDInputEditQt::set_units);
}

// The button sits at the cell's left, so that the cell's right-aligned text shows.
QPushButton* HVDInputEditQt::add_cell_button(int row, int column, const char* icon, const std::string& tip,
                                             const QString& name) {
    auto* holder = new QWidget(table);
    auto* row_layout = new QHBoxLayout(holder);
    row_layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(holder);
    button->setIcon(QIcon(icon));
    button->setToolTip(qt_text(tip));
    button->setAccessibleName(name);
    button->setMinimumWidth(kCellButtonWidth);
    button->setMaximumWidth(kCellButtonWidth);
    // In a dialog a push button is an auto-default button unless told otherwise, and Return could
    // then press it while the user types in the table.
    button->setAutoDefault(false);
    row_layout->addWidget(button);
    row_layout->addStretch(1);
    // The table takes ownership of the holder, and with it of the button, so both go when the
    // cell's widget is replaced or its column is removed. The returned pointer is for connecting
    // and must not be kept.
    table->setCellWidget(row, column, holder);
    return button;
}

// Rebuilds all columns but the first, leaving typed values in column 0 as they are. It does
// nothing while there are no target rows, as before the first fill_values_table or when no target
// applies.
int HVDInputEditQt::fill_recipe_table() {
    if (table->rowCount() <= kFirstTargetRow || table->columnCount() == 0) return HVErrC_ok;
    HVCalMgr* manager = m_database->cal_mgr();
    // The totals have to be computed before the columns are drawn, as the Total column reads them
    // from the input. On failure the table keeps its old columns.
    if (is_error(m_input->compute_totals(manager, 50))) return trace_error(HV_LOCATION);
    table->blockSignals(true);
    // Going back to one column discards the old ingredient cells with their buttons. With two
    // links the table then grows to four columns: the input's own, ingredients in 1 and 2, and
    // Total in 3. Without links there is no Total.
    table->setColumnCount(1);
    table->setHorizontalHeaderItem(0, new_item(m_input->name(), HVId(m_input->id())));
    const int links = m_input->link_count();
    for (int i = 0; i < links; ++i) {
        // The column has to exist before items and widgets can be put in it.
        table->setColumnCount(i + 2);
        fill_ingredient_column(i + 1, i);
    }
    if (links > 0) {
        table->setColumnCount(links + 2);
        fill_total_column(links + 1);
    }
    table->blockSignals(false);
    return HVErrC_ok;
}

// Link number index is shown in column index + 1, which read_table relies on to find its amount.
// If the link's input cannot be found, the column stays blank but keeps its place, so that later
// columns still match their links.
void HVDInputEditQt::fill_ingredient_column(int column, int index) {
    const HVDInputLink* link = m_input->link_at(index);
    const HVDInput* ingredient = link ? find_input(link->id()) : nullptr;
    if (ingredient == nullptr) return;
    // This is the position of the link in the recipe, not the id of the ingredient.
    const HVId id(index);
    // The ingredient's totals are per serve and the link holds an amount: 150 of an ingredient
    // with a serve of 100 gives 1.5, and a total of 20 shows as 30. An ingredient without a
    // positive serving size counts as one serve, which also avoids dividing by zero.
    const double factor = ingredient->serving_size() > 0 ? link->amount() / ingredient->serving_size() : 1;
    QTableWidgetItem* amount = new_item(size_text(link->amount()), id);
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(kAmountRow, column, amount);
    // The link keeps the units it was made with. If the ingredient's have since become different,
    // both are shown on red, as "g/ml" for a link in g to an ingredient now in ml.
    const bool mismatch = link->units() != ingredient->serving_units();
    const std::string units = mismatch ? link->units() + "/" + ingredient->serving_units() : link->units();
    table->setItem(kUnitsRow, column, shown_item(units, mismatch ? kMismatch : kGrey, Qt::NoItemFlags, true, id));
    QPushButton* remove = add_cell_button(kUnitsRow, column, ":/LibGui/images/32/Delete.png",
                                          m_food ? "Remove this food from the recipe"
                                                 : "Remove this exercise from the session",
                                          (m_food ? tr("Remove %1 from the recipe") : tr("Remove %1 from the session"))
                                              .arg(qt_text(ingredient->name())));
    remove->setProperty("Link", index);
    connect(remove, &QPushButton::clicked, this, &HVDInputEditQt::delete_recipe);
    table->setHorizontalHeaderItem(column, new_item(ingredient->name(), id));
    HVCalMgr* manager = m_database->cal_mgr();
    for (size_t r = 0; r < m_rowTargets.size(); ++r) {
        const int target = m_rowTargets[r];
        const std::string text = HVUnits::format_unit_value(ingredient->target_total(target) * factor,
                                                            manager->target_units(target), 0, true, false);
        table->setItem(kFirstTargetRow + static_cast<int>(r), column, shown_item(text, kGrey, Qt::NoItemFlags, false, id));
    }
}

// None of these cells can be edited, and read_table stops at the last ingredient column, so
// nothing shown here flows back to the input.
void HVDInputEditQt::fill_total_column(int column) {
    table->setHorizontalHeaderItem(column, new_item("Total"));
    table->setItem(kAmountRow, column,
                   shown_item(size_text(m_input->serving_size()), kTotal, Qt::NoItemFlags, true));
    table->setItem(kUnitsRow, column, shown_item(m_input->serving_units(), kTotal, Qt::NoItemFlags, true));
    HVCalMgr* manager = m_database->cal_mgr();
    for (size_t r = 0; r < m_rowTargets.size(); ++r) {
        const int target = m_rowTargets[r];
        table->setItem(kFirstTargetRow + static_cast<int>(r), column,
                       shown_item(m_input->total_text(target, manager->target_units(target)), kTotal,
                                  Qt::NoItemFlags, false));
    }
}

// Only cells whose text differs from what the input shows are read back: a
// shown value is rounded, and reading it again would change the stored one.
int HVDInputEditQt::read_table() {
    // Compares each cell with the text it would be given now. A stored 33.3333333 shown as 33.3333
    // is therefore not cut to four decimals by a mere look at the table.
    HVCalMgr* manager = m_database->cal_mgr();
    QTableWidgetItem* size = table->item(kAmountRow, 0);
    if (size && size->text().toStdString() != size_text(m_input->serving_size()))
        m_input->set_serving_size(text_to_double(size->text().toStdString(), 0), false);
    for (int row = kFirstTargetRow; row < table->rowCount(); ++row) {
        // The target comes from the cell's own id and not from m_rowTargets; a negative id marks a
        // row with nothing to read.
        const int target = table->cell_id(row, 0).m_id;
        if (target < 0) continue;
        const int units = manager->target_units(target);
        const std::string text = table->cell_text(row, 0);
        if (text != m_input->scaled_amount_text(target, units, 1.0, 0))
            m_input->set_target_amount(target, HVUnits::parse_unit_value(text, units, true), manager, true);
    }
    for (int i = 0; i < m_input->link_count(); ++i) {
        // There may be no item here, since the column of a link whose input was not found is
        // blank. The amount of such a link is kept.
        QTableWidgetItem* amount = table->item(kAmountRow, i + 1);
        HVDInputLink* link = m_input->link_at(i);
        if (amount && link && amount->text().toStdString() != size_text(link->amount()))
            link->set_amount(text_to_double(amount->text().toStdString(), 0));
    }
    return HVErrC_ok;
}

// Brings column 0 in line with the input without rebuilding the table. The text is made as in
// fill_values_table, so read_table will take these cells as unedited. Ingredient and Total columns
// are left as they are.
void HVDInputEditQt::rewrite_target_cells() {
    for (int row = kFirstTargetRow; row < table->rowCount(); ++row) {
        const int target = table->cell_id(row, 0).m_id;
        if (target < 0) continue;
        table->set_cell_text(row, 0,
                             m_input->scaled_amount_text(target, m_database->cal_mgr()->target_units(target), 1.0, 0));
    }
}
