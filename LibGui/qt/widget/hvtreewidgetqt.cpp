// The tree list's modes, row menus and filling: rows with their ids, the selection and
// expansion kept across a refill, and its events.
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include <unordered_set>

// A window holds many lists that rarely show the pop-up edit menu: a list's
// menu is made when it is first shown, not with every window's lists.
HVTreeWidgetQt::HVTreeWidgetQt(QWidget* parent)
    : QTreeWidget(parent),
      HVGestureHandlerQt(0, parent, true),
      m_columnSpec(0, -1),
      m_mode(0),
      m_modeColumn(-1),
      m_allTicked(false),
      m_lastTicked(nullptr),
      m_previousTicked(nullptr),
      m_multiSelectButton(nullptr),
      m_cancelButton(nullptr),
      m_selectAllButton(nullptr),
      m_keptHorizontal(0),
      m_keptVertical(0),
      m_keptSortColumn(0),
      m_keptSortOrder(Qt::AscendingOrder),
      m_fillSorting(false),
      m_fillUpdates(true),
      m_filling(false) {
    // Pressed rather than clicked: a press of any button, the right one too,
    // selects before a context menu opens.
    connect(this, &QTreeWidget::itemPressed, this, &HVTreeWidgetQt::item_clicked);
    connect(this, &QTreeWidget::itemActivated, this, &HVTreeWidgetQt::item_activated);
    connect(this, &QTreeWidget::itemExpanded, this, &HVTreeWidgetQt::item_expanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &HVTreeWidgetQt::item_collapsed);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &HVTreeWidgetQt::selection_changed);
    connect(model(), &QAbstractItemModel::dataChanged, this, &HVTreeWidgetQt::rows_changed);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &HVTreeWidgetQt::rows_changed);
    set_touch_scroll_style(this);
    grabGesture(Qt::PanGesture);
    m_scrollTimer.setSingleShot(true);
    m_columnSpec.set_sizing(false, false, false, minimumWidth(), maximumWidth(), false, false, minimumHeight(),
                            maximumHeight());
    setColumnWidth(0, 20);
}

HVTreeWidgetQt::~HVTreeWidgetQt() {}

HVListMenuQt& HVTreeWidgetQt::list_menu() {
    if (m_listMenu) return *m_listMenu;
    m_listMenu.reset(new HVListMenuQt());
    connect(m_listMenu.get(), &HVListMenuQt::delete_selected, this, &HVTreeWidgetQt::delete_pressed);
    connect(m_listMenu.get(), &HVListMenuQt::edit_selected, this, &HVTreeWidgetQt::edit_pressed);
    connect(m_listMenu.get(), &HVListMenuQt::ellipsis_selected, this, &HVTreeWidgetQt::ellipsis_pressed);
    return *m_listMenu;
}

std::ostream& HVTreeWidgetQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTreeWidgetQt", &out, indent);
    d.add("m_mode", dump_text(m_mode));
    d.add("m_modeColumn", dump_text(m_modeColumn));
    return out;
}

// Reached only where the list grabs the swipe (the touch layout).
bool HVTreeWidgetQt::swipe(HVSwipeGesture* gesture) {
    if (gesture->is_left()) {
        if (m_listMenu && m_listMenu->has_items()) {
            const int h = header()->height();
            QTreeWidgetItem* row = itemAt(mapFromGlobal(gesture->m_lastPoint - QPoint(0, h)));
            if (row) {
                m_previousIds = m_selectedIds;
                m_selectedIds.clear();
                m_selectedIds.append(item_id(row));
                const QRect rect = visualItemRect(row);
                const QPoint topLeft = viewport()->mapToGlobal(rect.topLeft());
                const QPoint bottomRight = viewport()->mapToGlobal(rect.bottomRight());
                m_listMenu->show_at(bottomRight.x(), topLeft.y() + h, bottomRight.y() + h);
            }
            return false;
        }
        if (isSignalConnected(QMetaMethod::fromSignal(&HVTreeWidgetQt::swipe_left))) {
            emit swipe_left();
            return false;
        }
        return pass_swipe_to_parent(this, gesture);
    }
    if (gesture->is_right()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&HVTreeWidgetQt::swipe_right))) {
            emit swipe_right();
            return false;
        }
        if (horizontalScrollBar()->isVisible()) return true;
        return pass_swipe_to_parent(this, gesture);
    }
    return false;
}

void HVTreeWidgetQt::set_mode(int mode, int column) {
    m_mode = mode;
    m_modeColumn = column;
    m_allTicked = false;
    forget_ticked_rows();
    if (mode == 0) m_tickedIds.clear();
    fit_columns();
    refresh_ticks();
    update_selection_buttons();
}

void HVTreeWidgetQt::enable_list_menu(bool del, bool edit, bool ellipsis) {
    list_menu().set_items(del, edit, ellipsis);
    enable_context_menu();
}

void HVTreeWidgetQt::offer_csv_export() {
    list_menu().set_csv_export(true);
    connect(m_listMenu.get(), &HVListMenuQt::export_csv_selected, this, &HVTreeWidgetQt::csv_export_selected,
            Qt::UniqueConnection);
    enable_context_menu();
}

void HVTreeWidgetQt::csv_export_selected() {
    if (is_error(export_csv())) display_error_status(trace_error(HV_LOCATION), 2);
}

// Once, whichever of the menu's entries asked for it first.
void HVTreeWidgetQt::enable_context_menu() {
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &HVTreeWidgetQt::context_requested,
            Qt::UniqueConnection);
    connect(m_listMenu.get(), &HVListMenuQt::menu_item, this, &HVTreeWidgetQt::menu_item, Qt::UniqueConnection);
}

void HVTreeWidgetQt::set_touch_scroll_style(QAbstractItemView*) {}

int HVTreeWidgetQt::begin_fill() {
    blockSignals(true);
    // A refill left without end_fill keeps what the list was before it.
    if (!m_filling) {
        m_keptHorizontal = horizontalScrollBar()->value();
        m_keptVertical = verticalScrollBar()->value();
        m_fillSorting = isSortingEnabled();
        if (m_fillSorting) {
            m_keptSortColumn = header()->sortIndicatorSection();
            m_keptSortOrder = header()->sortIndicatorOrder();
            // Sorted once in end_fill instead of at every added row.
            setSortingEnabled(false);
        }
        // A view that may repaint lays out all its rows again for every row selected.
        m_fillUpdates = updatesEnabled();
        setUpdatesEnabled(false);
    }
    setUniformRowHeights(false);
    const int last = columnCount() - 1;
    for (int column = 0; column <= last; ++column)
        header()->setSectionResizeMode(column, column == last ? QHeaderView::Stretch : QHeaderView::Interactive);
    updateGeometry();
    clear();
    m_filling = true;
    m_fillSelected.clear();
    // The rows they point to are gone.
    forget_ticked_rows();
    m_selectedIndex.assign(m_selectedIds);
    m_expandedIndex.assign(m_expandedIds);
    return HVErrC_ok;
}

int HVTreeWidgetQt::end_fill() {
    if (m_filling) {
        // Laid out again, so that Qt takes the first row's height for all.
        if (rows_alike()) {
            setUniformRowHeights(true);
            scheduleDelayedItemsLayout();
        }
        select_filled_rows();
        setUpdatesEnabled(m_fillUpdates);
    }
    try {
        if (is_error(fit_columns())) {
            blockSignals(false);
            return trace_error(HV_LOCATION);
        }
    } catch (...) {
        blockSignals(false);
        rethrow_traced_error(HV_LOCATION);
    }
    if (m_fillSorting) {
        // Switching sorting on sorts once, by the indicator.
        header()->setSortIndicator(m_keptSortColumn, m_keptSortOrder);
        setSortingEnabled(true);
        m_fillSorting = false;
    }
    // The scroll ranges follow the new rows only once they are laid out.
    if (m_keptHorizontal > horizontalScrollBar()->maximum() || m_keptVertical > verticalScrollBar()->maximum())
        executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(m_keptHorizontal);
    verticalScrollBar()->setValue(m_keptVertical);
    HVTreeIdIndex shown;
    if (m_selectedIds.size() > 0)
        for (int i = 0; i < topLevelItemCount(); ++i) shown.add(item_id(topLevelItem(i)));
    std::vector<HVId> gone;
    for (int i = m_selectedIds.size() - 1; i >= 0; --i)
        if (!shown.contains(m_selectedIds.at(i))) gone.push_back(m_selectedIds.at(i));
    for (const HVId& id : gone) m_selectedIds.remove(id);
    blockSignals(false);
    return HVErrC_ok;
}

QTreeWidgetItem* HVTreeWidgetQt::add_item(const HVId& id, const std::string& text0, const std::string& text1,
                                          const std::string& text2, const std::string& text3,
                                          const std::string& text4, const std::string& text5,
                                          const std::string& text6, const std::string& text7,
                                          const std::string& text8) {
    const std::string* texts[9] = {&text0, &text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8};
    return fill_item(new QTreeWidgetItem(this), id, selected_when_refilled(id), texts);
}

QTreeWidgetItem* HVTreeWidgetQt::add_item_selected(const HVId& id, bool selected, const std::string& text0,
                                                   const std::string& text1, const std::string& text2,
                                                   const std::string& text3, const std::string& text4,
                                                   const std::string& text5, const std::string& text6,
                                                   const std::string& text7, const std::string& text8) {
    const std::string* texts[9] = {&text0, &text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8};
    return fill_item(new QTreeWidgetItem(this), id, selected, texts);
}

QTreeWidgetItem* HVTreeWidgetQt::add_child_item(QTreeWidgetItem* parent, const HVId& id, const std::string& text0,
                                                const std::string& text1, const std::string& text2,
                                                const std::string& text3, const std::string& text4,
                                                const std::string& text5, const std::string& text6,
                                                const std::string& text7, const std::string& text8) {
    const std::string* texts[9] = {&text0, &text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8};
    return fill_item(new QTreeWidgetItem(parent), id, selected_when_refilled(id), texts);
}

QTreeWidgetItem* HVTreeWidgetQt::new_branch(const HVId& id, const std::string& text0, const std::string& text1,
                                            const std::string& text2, const std::string& text3,
                                            const std::string& text4, const std::string& text5,
                                            const std::string& text6, const std::string& text7,
                                            const std::string& text8) {
    const std::string* texts[9] = {&text0, &text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8};
    return fill_item(new QTreeWidgetItem(), id, selected_when_refilled(id), texts);
}

void HVTreeWidgetQt::add_branch(QTreeWidgetItem* row) { add_branches({row}); }

// Rows outside the list cannot be expanded: the kept expansions are made
// here, over the rows added, the last ones of the list, and their children.
void HVTreeWidgetQt::add_branches(const QList<QTreeWidgetItem*>& rows) {
    if (rows.isEmpty()) return;
    const bool wasBlocked = blockSignals(true);
    addTopLevelItems(rows);
    if (m_expandedIds.size() > 0)
        for (QTreeWidgetItemIterator it(rows.front()); *it; ++it) expand_when_refilled(*it, item_id(*it));
    blockSignals(wasBlocked);
}

int HVTreeWidgetQt::fill_from_id_names(const HVIdString& names) {
    begin_fill();
    for (int i = 0; i < names.size(); ++i) add_item(names.id_at(i), names.name_at(i));
    end_fill();
    return HVErrC_ok;
}

// The kept ids may have been changed by the window since begin_fill.
bool HVTreeWidgetQt::selected_when_refilled(const HVId& id) {
    if (m_selectedIndex.size() != m_selectedIds.size()) m_selectedIndex.assign(m_selectedIds);
    return m_selectedIndex.contains(id);
}

void HVTreeWidgetQt::expand_when_refilled(QTreeWidgetItem* row, const HVId& id) {
    if (m_expandedIndex.size() != m_expandedIds.size()) m_expandedIndex.assign(m_expandedIds);
    if (m_expandedIndex.contains(id)) row->setExpanded(true);
}

QTreeWidgetItem* HVTreeWidgetQt::fill_item(QTreeWidgetItem* row, const HVId& id, bool selected,
                                           const std::string* texts[9]) {
    begin_row(row, id, selected);
    set_cell(row, 0, *texts[0]);
    for (int column = 1; column < 9 && column < columnCount(); ++column) set_cell(row, column, *texts[column]);
    return end_row(row, id);
}

QTreeWidgetItem* HVTreeWidgetQt::add_child_texts(QTreeWidgetItem* parent, const HVId& id,
                                                 const std::vector<QString>& texts) {
    QTreeWidgetItem* row = new QTreeWidgetItem(parent);
    begin_row(row, id, selected_when_refilled(id));
    for (int column = 0; column < static_cast<int>(texts.size()) && column < columnCount(); ++column)
        row->setText(column, texts[static_cast<size_t>(column)]);
    return end_row(row, id);
}

void HVTreeWidgetQt::begin_row(QTreeWidgetItem* row, const HVId& id, bool selected) {
    blockSignals(true);
    row->setData(0, Qt::UserRole, QVariant(id.to_qline()));
    // A new row is not selected: a deselection would only be merged with every selected range.
    if (selected) {
        if (m_filling)
            m_fillSelected.push_back(row);
        else
            select_rows({row});
    }
}

QTreeWidgetItem* HVTreeWidgetQt::end_row(QTreeWidgetItem* row, const HVId& id) {
    expand_when_refilled(row, id);
    if (m_modeColumn >= 0 && m_modeColumn < columnCount() && (row->flags() & Qt::ItemIsSelectable))
        set_tick_icon(row, id);
    blockSignals(false);
    return row;
}

// Selects the rows in one step, the first becoming current when there is none.
void HVTreeWidgetQt::select_rows(const std::vector<QTreeWidgetItem*>& rows) {
    if (rows.empty()) return;
    QItemSelection selection;
    for (QTreeWidgetItem* row : rows) {
        const QModelIndex index = indexFromItem(row);
        selection.select(index, index);
    }
    const bool wasBlocked = blockSignals(true);
    selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!currentItem()) selectionModel()->setCurrentIndex(indexFromItem(rows.front()), QItemSelectionModel::NoUpdate);
    blockSignals(wasBlocked);
}

// The rows selected while they were added, selected once they are all in:
// every selected row would otherwise be moved along at each row added after
// it. Rows the window deleted meanwhile are passed over.
void HVTreeWidgetQt::select_filled_rows() {
    m_filling = false;
    if (m_fillSelected.empty()) return;
    // Only the few rows to select are looked for, and the walk ends once all are found.
    const std::unordered_set<QTreeWidgetItem*> wanted(m_fillSelected.begin(), m_fillSelected.end());
    std::unordered_set<QTreeWidgetItem*> present;
    for (QTreeWidgetItemIterator it(this); *it && present.size() < wanted.size(); ++it)
        if (wanted.count(*it)) present.insert(*it);
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* row : m_fillSelected)
        if (present.count(row)) rows.push_back(row);
    m_fillSelected.clear();
    select_rows(rows);
}

void HVTreeWidgetQt::set_cell(QTreeWidgetItem* row, int column, const std::string& text) {
    if (!text.empty() && text[0] == ':' && text.find(".png") != std::string::npos)
        row->setIcon(column, QIcon(QString::fromStdString(text)));
    else
        row->setText(column, QString::fromStdString(text));
}

HVId HVTreeWidgetQt::item_id(QTreeWidgetItem* row) const {
    if (!row) return HVId();
    return HVId(row->data(0, Qt::UserRole).toLine());
}

HVIdList HVTreeWidgetQt::top_level_ids() const {
    HVIdList ids;
    HVTreeIdIndex added;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const HVId id = item_id(topLevelItem(i));
        if (added.contains(id)) continue;
        ids.append(id);
        added.add(id);
    }
    return ids;
}

std::vector<QTreeWidgetItem*> HVTreeWidgetQt::all_items() const {
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(const_cast<HVTreeWidgetQt*>(this)); *it; ++it) rows.push_back(*it);
    return rows;
}

QTreeWidgetItem* HVTreeWidgetQt::find_item(const HVId& id) const {
    for (QTreeWidgetItemIterator it(const_cast<HVTreeWidgetQt*>(this)); *it; ++it)
        if (item_id(*it).matches(id)) return *it;
    return nullptr;
}

bool HVTreeWidgetQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), false)) return true;
    // Another font or style may measure the rows apart.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) rows_changed();
    if (event->type() == QEvent::ScrollPrepare) {
        event->accept();
    } else if (event->type() == QEvent::Scroll) {
        event->accept();
        m_scrollTimer.start(500);
    }
    return QTreeWidget::event(event);
}

// Reached by the keyboard, the list shows where Enter would act: its first
// row becomes current, still unselected, so nothing happens until a key.
void HVTreeWidgetQt::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason || currentItem() != nullptr || topLevelItemCount() == 0) return;
    selectionModel()->setCurrentIndex(indexFromItem(topLevelItem(0)), QItemSelectionModel::NoUpdate);
}

// Return and Space act on the current row as a click does (the keypad's Enter
// goes to the view, which activates the row). The row a Tab into the list
// made current is not selected yet: it is selected first.
void HVTreeWidgetQt::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Space) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    QTreeWidgetItem* row = currentItem();
    if (row != nullptr) {
        if (!row->isSelected()) setCurrentItem(row);
        item_clicked(row, 0);
    }
    event->accept();
}

void HVTreeWidgetQt::item_activated(QTreeWidgetItem* row) {
    emit idActivated(item_id(row));
}

void HVTreeWidgetQt::item_expanded(QTreeWidgetItem* row) {
    m_expandedIds.add_unique(item_id(row));
}

void HVTreeWidgetQt::item_collapsed(QTreeWidgetItem* row) {
    m_expandedIds.remove(item_id(row));
}

void HVTreeWidgetQt::context_requested(QPoint position) {
    clearSelection();
    QTreeWidgetItem* row = itemAt(position);
    if (!row) return;
    row->setSelected(true);
    record_selection();
    list_menu().show_context_menu(this, position);
}

void HVTreeWidgetQt::delete_pressed() {
    emit delete_item();
}

void HVTreeWidgetQt::edit_pressed() {
    emit edit_item();
}

void HVTreeWidgetQt::ellipsis_pressed() {
    emit ellipsis_item();
}
