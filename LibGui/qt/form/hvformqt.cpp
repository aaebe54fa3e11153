// A generated form: its items in a grid of one or more columns, its height, finding an item.
#include "LibGui/qt/form/hvformqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QGridLayout>

#include <vector>

// Lays form items out in a grid and keeps the widget exactly as tall as its rows. Items come in
// through add_item, which also relays their change signals; build then has each item create its
// editor, settles on one or two columns and pins the height. The grid, the owner and m_columns
// outlast a build, so a later one starts from the arrangement already in effect. rearrange and
// fix_height use m_grid without a check and so can run only after build has made it.
HVFormQt::HVFormQt(QWidget* parent)
    : QWidget(parent), m_item(true), m_fieldWidth(100), m_layoutMode(-1), m_grid(nullptr), m_owner(nullptr),
      m_columns(2) {}

// The items go first: they delete their widgets, which are this form's children.
HVFormQt::~HVFormQt() { m_item.clear(); }

std::ostream& HVFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVFormQt", &out, indent);
    for (int i = 0; i < m_item.size(); ++i) d.add("m_item", dump_of(*m_item.at(i)), i);
    d.add("m_fieldWidth", dump_text(m_fieldWidth));
    return d.flush();
}

void HVFormQt::add_item(HVFormItemQt* item, int position) {
    if (item == nullptr) {
        report_null_entry(HV_LOCATION);
        return;
    }
    // When insert_at reports an error, the item is neither sized nor connected, and the caller
    // isn't told because the method returns nothing.
    if (position < 0)
        m_item.add(item);
    else if (is_error(m_item.insert_at(position, item)))
        return;
    item->set_field_width(m_fieldWidth);
    connect(item, &HVFormItemQt::value_changed, this, &HVFormQt::value_changed);
    connect(item, &HVFormItemQt::id_changed, this, &HVFormQt::id_changed);
}

int HVFormQt::build() {
    try {
        const int width = this->width();
        if (m_grid == nullptr) {
            m_grid = new QGridLayout(this);
            m_grid->setContentsMargins(0, 0, 0, 0);
            m_grid->setSpacing(3);
            m_columns = 2;
        }
        if (m_owner == nullptr) m_owner = HVWidgetMgrQt::top_dialog(this);
        // Without a positive layout mode the editors go in by the current m_columns, so that
        // choose_arrangement can tell afterwards whether they have to move.
        const int mode = m_layoutMode > 0 ? m_layoutMode : m_columns;
        if (is_error(create_editors(mode))) return trace_error(HV_LOCATION);
        // Mode 1 gives one column and a larger mode two. m_columns must be settled before
        // fix_height, which passes it to each row_height call.
        if (m_layoutMode > 0)
            m_columns = m_layoutMode == 1 ? 1 : 2;
        else
            choose_arrangement(width);
        fix_height();
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVFormQt::create_editors(int mode) {
    for (int i = 0; i < m_item.size(); ++i) {
        HVFormItemQt* item = m_item.at(i);
        if (is_error(item->create_editor(this, m_owner, m_grid, i, mode))) return trace_error(HV_LOCATION);
        // Tab order is chained in pairs, item 0 to 1, then 1 to 2, so an editor must exist before
        // the next item links to it.
        if (i == 0) continue;
        QWidget* before = m_item.at(i - 1)->editor();
        QWidget* editor = item->editor();
        if (before && editor) setTabOrder(before, editor);
    }
    return HVErrC_ok;
}

void HVFormQt::choose_arrangement(int width) {
    int columns = 2;
    // One item that is too wide decides for the whole form: at width 300 an item preferring 305
    // forces a single column, while one preferring 304 still allows two.
    for (int i = 0; i < m_item.size(); ++i)
        if (m_item.at(i)->preferred_width() >= width + 5) {
            columns = 1;
            break;
        }
    if (columns != m_columns) rearrange(columns);
}

// Every widget out of the grid in its order (label 0, field 0, label 1, ...)
// and back in the new arrangement.
void HVFormQt::rearrange(int columns) {
    std::vector<QWidget*> widgets;
    // takeAt hands over the layout entry but not the widget, so the entry is deleted here and the
    // widget lives on. Entries without a widget are dropped.
    while (QLayoutItem* entry = m_grid->takeAt(0)) {
        if (entry->widget()) widgets.push_back(entry->widget());
        delete entry;
    }
    // With two columns, widgets 4 and 5 become the label and field of row 2; with one column they
    // land in rows 4 and 5.
    for (size_t k = 0; k < widgets.size(); ++k) {
        const int index = static_cast<int>(k);
        if (columns == 1)
            m_grid->addWidget(widgets[k], index, 0);
        else
            m_grid->addWidget(widgets[k], index / 2, index % 2);
    }
    m_columns = columns;
}

void HVFormQt::fix_height() {
    int top = 0, bottom = 0, left = 0, right = 0;
    m_grid->getContentsMargins(&left, &top, &right, &bottom);
    int spacing = m_grid->verticalSpacing();
    // A negative spacing would shrink the sum below, so 1 stands in for it.
    if (spacing < 0) spacing = 1;
    int height = top + bottom;
    for (int i = 0; i < m_item.size(); ++i) height += m_item.at(i)->row_height(m_columns, spacing);
    // Equal minimum and maximum pin the height, so a surrounding layout can neither stretch nor
    // squeeze the form.
    setMinimumHeight(height);
    setMaximumHeight(height);
    update();
}

// The first match wins when labels repeat; null means that no item has the label.
HVFormItemQt* HVFormQt::find_item(const std::string& label) const {
    for (int i = 0; i < m_item.size(); ++i)
        if (m_item.at(i)->label() == label) return m_item.at(i);
    return nullptr;
}

HVFormItemQt* HVFormQt::find_item_by_id(int id) const {
    for (int i = 0; i < m_item.size(); ++i)
        if (m_item.at(i)->id() == id) return m_item.at(i);
    return nullptr;
}

HVFormItemQt* HVFormQt::item(int index) const { return m_item.at(index); }

int HVFormQt::count() const { return m_item.size(); }

int HVFormQt::columns() const { return m_columns; }

// The grid, the owner and m_columns stay, so items added afterwards are built into the same grid.
void HVFormQt::clear() {
    m_item.clear();
    update();
}

QWidget* HVFormQt::last_editor() const {
    for (int i = m_item.size() - 1; i >= 0; --i)
        if (QWidget* editor = m_item.at(i)->editor()) return editor;
    return nullptr;
}

void HVFormQt::focus_first() {
    for (int i = 0; i < m_item.size(); ++i)
        if (m_item.at(i)->take_focus()) return;
}

// Takes effect at the next build; nothing is moved here.
void HVFormQt::set_layout_mode(int mode) { m_layoutMode = mode; }

void HVFormQt::set_owner(QWidget* owner) { m_owner = owner; }
