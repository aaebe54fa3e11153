// The table widget's cells: items and edit cells carrying their ids, the kept selection, and
// its keys.
#include "LibGui/qt/widget/hvtablewidgetqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibGui/qt/widget/hvfitdelegateqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QAbstractButton>
#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLine>
#include <QTableWidgetItem>
#include <QVariant>

namespace {

// 0-100 model components to 0-255; the model's opacity is not shown.
QColor cell_colour(const HVColour& colour) {
    // The cast drops the fraction: 50 gives 127.5 and so 127, and 100 gives 255. Components
    // outside 0 to 100 would fall outside QColor's range and make the colour invalid.
    auto scale = [](double value) { return static_cast<int>(value * 255.0 / 100.0); };
    return QColor(scale(colour.m_red), scale(colour.m_green), scale(colour.m_blue), 255);
}

// Gives null when there is no sender or it is another kind of object; the field slots then return
// without emitting.
HVLineEditQt* sending_edit(QObject* sender) {
    return qobject_cast<HVLineEditQt*>(sender);
}

}  // namespace

HVTableWidgetQt::HVTableWidgetQt(QWidget* parent)
    : QTableWidget(parent),
      HVGestureHandlerQt(0, this),
      m_colSpec(0, -1),
      m_filling(false),
      m_passEnter(true),
      m_keptHorizontal(0),
      m_keptVertical(0),
      m_keptSortOrder(0),
      m_keptSortColumn(-1),
      m_fillHeld(false),
      m_loadedReadOnly(false),
      m_loadedSelectable(false),
      m_fitDelegate(new HVFitDelegateQt(this)) {
    // The view does not take ownership of a delegate; this one is freed as a child of the table.
    setItemDelegate(m_fitDelegate);
    // Qt's own corner button, the only button the view makes, selects every cell.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->setAccessibleName(tr("Select all"));
    m_scrollTimer.setSingleShot(true);
    const QAbstractItemModel* cells = model();
    // Each of the model signals below clears m_fillHeld, so once set, the flag lasts only until
    // the cells, headers, rows or columns next change.
    const auto changed = [this] { m_fillHeld = false; };
    connect(cells, &QAbstractItemModel::dataChanged, this, changed);
    connect(cells, &QAbstractItemModel::headerDataChanged, this, changed);
    connect(cells, &QAbstractItemModel::layoutChanged, this, changed);
    connect(cells, &QAbstractItemModel::modelReset, this, changed);
    connect(cells, &QAbstractItemModel::rowsInserted, this, changed);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(cells, &QAbstractItemModel::columnsInserted, this, changed);
    connect(cells, &QAbstractItemModel::columnsRemoved, this, changed);
    m_colSpec.set_sizing(false, false, false, minimumWidth(), maximumWidth(), false, false, minimumHeight(),
                         maximumHeight());
}

// The model goes with the base class and tells of its reset on the way.
HVTableWidgetQt::~HVTableWidgetQt() { disconnect(model(), nullptr, this, nullptr); }

std::ostream& HVTableWidgetQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTableWidgetQt", &out, indent);
    d.add("m_colSpec", dump_of(m_colSpec));
    return out;
}

QTableWidgetItem* HVTableWidgetQt::make_item(const HVTableEntry& entry, bool readOnly, bool selectable) const {
    QTableWidgetItem* item = new QTableWidgetItem(QString::fromUtf8(entry.m_text.c_str()));
    // A cell that is not selectable is not enabled either, and Qt opens no editor on a disabled
    // item even when it has the editable flag.
    Qt::ItemFlags flags = Qt::NoItemFlags;
    if (selectable) flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // QVariant can hold a QLine directly, so the id travels in that form; item_id reads it back
    // from the same role.
    item->setData(Qt::UserRole, QVariant(entry.m_id.to_qline()));
    item->setBackground(QBrush(cell_colour(entry.m_colour)));
    return item;
}

QTableWidgetItem* HVTableWidgetQt::set_cell(int row, int column, const HVTableEntry& entry, bool readOnly,
                                            bool selectable) {
    QTableWidgetItem* item = make_item(entry, readOnly, selectable);
    // A negative row addresses a column header and a negative column a row header: row -1, column
    // 2 sets the header of column 2. Headers return early and take no part in restoring the
    // selection.
    if (row < 0) {
        setHorizontalHeaderItem(column, item);
        return item;
    }
    if (column < 0) {
        setVerticalHeaderItem(row, item);
        return item;
    }
    setItem(row, column, item);
    // This has to follow setItem, since selecting an item and making it current work only once it
    // is in the table.
    if (selectable) restore_cell(item, entry.m_id, column);
    return item;
}

void HVTableWidgetQt::restore_cell(QTableWidgetItem* item, const HVId& id, int column) {
    // The match is by id and column, not by row, so selection and current cell follow an entry
    // that comes back in another row.
    if (kept_selected(id, column)) select_cell(item);
    // The current cell must not take the selection of the others with it.
    if (id.m_id == m_currentCell.m_id && column == m_currentCell.m_seq)
        setCurrentItem(item, QItemSelectionModel::NoUpdate);
}

// A fill looks the ids up in the index made when it began; a single cell
// outside a fill reads the list as it is now.
bool HVTableWidgetQt::kept_selected(const HVId& id, int column) const {
    // The column takes the place of the id's own sequence, so cells sharing one id in different
    // columns are kept apart.
    const HVId cell(id.m_id, column);
    return m_filling ? m_selectedIndex.contains(cell) : m_selectedIds.contains(cell);
}

// One selection change per cell grows with the cells already selected; a
// fill selects its cells together, a row's neighbours as one range.
void HVTableWidgetQt::select_cell(QTableWidgetItem* item) {
    if (!m_filling) {
        item->setSelected(true);
        return;
    }
    const QModelIndex index = indexFromItem(item);
    if (!m_fillSelection.isEmpty()) {
        const QItemSelectionRange& last = m_fillSelection.last();
        // A cell directly to the right of the last range extends it: columns 1, 2 and 3 of row 4
        // become one range, and column 1 of row 5 starts another. Neighbours join only when a row
        // is filled from left to right.
        if (last.top() == index.row() && last.right() + 1 == index.column()) {
            m_fillSelection.last() = QItemSelectionRange(last.topLeft(), index);
            return;
        }
    }
    m_fillSelection.select(index, index);
}

QWidget* HVTableWidgetQt::add_edit_cell(int row, int column, const HVId& id, const std::string& text,
                                        bool displayOnly) {
    HVLineEditQt* edit = new HVLineEditQt(this);
    setCellWidget(row, column, edit);
    // The text goes in before the signals are connected, so the initial value is not reported as a
    // change by the user.
    edit->set_text(text, false, false);
    edit->set_display_only(displayOnly);
    edit->setProperty("ID", QVariant(id.to_qline()));
    // field_changed and field_enter_pressed report the position from these properties, which keep
    // the values given here.
    edit->setProperty("Row", row);
    edit->setProperty("Col", column);
    edit->set_select_on_focus(true);
    connect(edit, &QLineEdit::textChanged, this, &HVTableWidgetQt::field_changed);
    connect(edit, &QLineEdit::editingFinished, this, &HVTableWidgetQt::field_enter_pressed);
    return edit;
}

void HVTableWidgetQt::set_cell_text(int row, int column, const std::string& text) {
    if (QTableWidgetItem* cell = item(row, column)) {
        // The current cell keeps its text, whatever is passed in. An item takes precedence over an
        // edit widget here, as in the other cell lookups.
        if (cell != currentItem()) cell->setText(QString::fromUtf8(text.c_str()));
        return;
    }
    if (HVLineEditQt* edit = qobject_cast<HVLineEditQt*>(cellWidget(row, column))) edit->set_text(text, false, true);
}

void HVTableWidgetQt::edit_cell(int row, int column) {
    if (QTableWidgetItem* cell = item(row, column)) {
        // A cell that is already current is left as it is, and no editor is opened on it again.
        if (cell == currentItem()) return;
        setCurrentItem(cell);
        editItem(cell);
        return;
    }
    if (HVLineEditQt* edit = qobject_cast<HVLineEditQt*>(cellWidget(row, column))) {
        setCurrentCell(row, column);
        edit->setFocus();
    }
}

HVId HVTableWidgetQt::cell_id(int row, int column) const {
    if (QTableWidgetItem* cell = item(row, column)) return item_id(cell);
    // An edit cell has no item of its own from add_edit_cell, so its id comes from the widget's
    // property; a cell with neither gives a default HVId.
    if (QWidget* edit = qobject_cast<HVLineEditQt*>(cellWidget(row, column)))
        return HVId(edit->property("ID").toLine());
    return HVId();
}

std::string HVTableWidgetQt::cell_text(int row, int column) const {
    if (QTableWidgetItem* cell = item(row, column)) return cell->text().toUtf8().toStdString();
    if (HVLineEditQt* edit = qobject_cast<HVLineEditQt*>(cellWidget(row, column))) return edit->get_text();
    return std::string();
}

HVId HVTableWidgetQt::item_id(QTableWidgetItem* item) const {
    return item ? HVId(item->data(Qt::UserRole).toLine()) : HVId();
}

// Kinetic scrolling belongs to the touch layout only.
bool HVTableWidgetQt::is_scrolling() const {
    return false;
}

void HVTableWidgetQt::set_pass_enter(bool pass) {
    m_passEnter = pass;
}

void HVTableWidgetQt::field_changed(QString text) {
    HVLineEditQt* edit = sending_edit(sender());
    if (!edit) return;
    emit text_changed(edit->property("Row").toInt(), edit->property("Col").toInt(),
                      HVId(edit->property("ID").toLine()), text.toUtf8().toStdString());
}

// Qt sends editingFinished when the field loses focus as well as on Enter, so enterPressed is
// emitted in both cases.
void HVTableWidgetQt::field_enter_pressed() {
    HVLineEditQt* edit = sending_edit(sender());
    if (!edit) return;
    emit enterPressed(edit->property("Row").toInt(), edit->property("Col").toInt());
}

// The keypad's Enter carries the keypad modifier and is the base class's.
void HVTableWidgetQt::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() != Qt::NoModifier) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // The position is read first because clearing the current item below turns both values into
    // -1, and the signal has to name the cell where Enter was pressed.
    const int row = currentRow();
    const int column = currentColumn();
    if (m_passEnter) {
        // An ignored key event is passed on by Qt to the parent widget.
        event->ignore();
    } else if (QTableWidgetItem* current = currentItem()) {
        current->setSelected(false);
        setCurrentItem(nullptr);
    } else {
        QTableWidget::keyPressEvent(event);
    }
    // This is reached from all three branches; with no current cell, row and column are both -1.
    emit enterPressed(row, column);
}

bool HVTableWidgetQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), false)) return true;
    if (event->type() == QEvent::ScrollPrepare) event->accept();
    if (event->type() == QEvent::Scroll) {
        event->accept();
        // Each scroll event restarts the single-shot timer, so it runs out only when 100 ms have
        // passed without another one.
        m_scrollTimer.start(100);
    }
    return QTableWidget::event(event);
}
