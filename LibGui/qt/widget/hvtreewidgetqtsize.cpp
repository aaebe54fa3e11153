// How the tree list sizes its columns and itself.
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include "LibCore/error/hverror.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QRawFont>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

#include <array>
#include <climits>
#include <set>
#include <unordered_map>

namespace {

// More kinds of rows than this are measured row by row, as Qt does anyway.
const size_t kMaxRowShapes = 16;

// Whether every character of a text is drawn from the list's own font: a
// glyph from a fallback font may make its line taller.
class FontCover {
public:
    explicit FontCover(const QFont& font) : m_font(QRawFont::fromFont(font)) { m_ascii.fill(-1); }

    bool covers(const QString& text) {
        for (int i = 0; i < text.size(); ++i) {
            uint code = text.at(i).unicode();
            if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            if (!covers(code)) return false;
        }
        return true;
    }

private:
    bool covers(uint code) {
        if (code < m_ascii.size()) {
            if (m_ascii[code] < 0) m_ascii[code] = drawn(code) ? 1 : 0;
            return m_ascii[code] == 1;
        }
        const auto known = m_known.find(code);
        if (known != m_known.end()) return known->second;
        return m_known.emplace(code, drawn(code)).first->second;
    }
    bool drawn(uint code) const {
        return m_font.isValid() && code != '\n' && code != QChar::LineSeparator && code != QChar::ParagraphSeparator &&
               m_font.supportsCharacter(code);
    }

    QRawFont m_font;
    // The answers for the first 128 characters (-1 not asked yet), then the others.
    std::array<signed char, 128> m_ascii;
    std::unordered_map<uint, bool> m_known;
};

// What decides a cell's height besides the font: whether it shows text, which
// icon and whether a tick box. False for a cell whose height may differ from
// its text alone (a font or size of its own, a text of several lines or with
// a character from another font, a picture other than an icon).
bool cell_shape(const QTreeWidgetItem& row, int column, FontCover& cover, std::vector<qint64>& shape) {
    if (row.data(column, Qt::FontRole).isValid() || row.data(column, Qt::SizeHintRole).isValid()) return false;
    const QVariant text = row.data(column, Qt::DisplayRole);
    const bool shown = text.isValid() && !text.isNull();
    if (shown && !cover.covers(text.toString())) return false;
    const QVariant decoration = row.data(column, Qt::DecorationRole);
    if (decoration.isValid() && decoration.userType() != QMetaType::QIcon) return false;
    const qint64 icon = decoration.isValid() ? qvariant_cast<QIcon>(decoration).cacheKey() : 0;
    shape.push_back(shown ? 1 : 0);
    shape.push_back(row.data(column, Qt::CheckStateRole).isValid() ? 1 : 0);
    // A null icon set on a cell is a decoration all the same.
    shape.push_back(decoration.isValid() ? 1 : 0);
    shape.push_back(icon);
    return true;
}

}  // namespace

// Qt measures every row of a list whose rows may differ in height (its text
// laid out once per row), which for thousands of rows costs more than the
// rest of a refill. Rows of one shape measure alike, so when every shape
// measures the same, column by column, all rows are as tall as the first.
bool HVTreeWidgetQt::rows_alike() {
    if (topLevelItemCount() == 0 || wordWrap() ||
        !viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        return false;
    QAbstractItemDelegate* delegate = itemDelegate();
    if (delegate == nullptr || delegate->metaObject() != &QStyledItemDelegate::staticMetaObject) return false;
    for (int column = 0; column < columnCount(); ++column)
        if (itemDelegateForColumn(column) != nullptr) return false;
    FontCover cover(font());
    const QStyleOptionViewItem option = viewOptions();
    // Each shape is measured when first met, so that a list whose rows differ
    // is told apart at its first odd row instead of after a walk over all.
    std::set<std::vector<qint64>> shapes;
    std::vector<qint64> shape;
    std::vector<int> first;
    std::vector<int> heights;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        shape.clear();
        for (int column = 0; column < columnCount(); ++column)
            if (!cell_shape(**it, column, cover, shape)) return false;
        if (!shapes.insert(shape).second) continue;
        if (shapes.size() > kMaxRowShapes) return false;
        heights.clear();
        for (int column = 0; column < columnCount(); ++column)
            heights.push_back(delegate->sizeHint(option, indexFromItem(*it, column)).height());
        if (first.empty()) first = heights;
        if (heights != first) return false;
    }
    return true;
}

// Any change to the rows outside a refill may make them differ: from then on
// Qt measures each row again.
void HVTreeWidgetQt::rows_changed() {
    if (m_filling || !uniformRowHeights()) return;
    setUniformRowHeights(false);
    scheduleDelayedItemsLayout();
}

int HVTreeWidgetQt::content_height() const { return content_height_to(INT_MAX); }

// Counted only until past the limit: each row counted measures its texts,
// which for a long list costs more than all the rest of a refill.
int HVTreeWidgetQt::content_height_to(int limit) const {
    int height = 5;
    int last = 0;
    for (int i = 0; i < topLevelItemCount() && height <= limit; ++i) {
        last = subtree_height(topLevelItem(i), limit - height);
        height += last;
    }
    // The last row's height stands in for the header's.
    if (!isHeaderHidden()) height += last;
    return height;
}

// The rows of one top-level row and its descendants, until past the limit;
// those hidden under a collapsed row give 0. The height of a row's visual
// rectangle, without the walk from the top that visualItemRect makes for
// every row.
int HVTreeWidgetQt::subtree_height(QTreeWidgetItem* row, int limit) const {
    int height = rowHeight(indexFromItem(row));
    for (int i = 0; i < row->childCount() && height <= limit; ++i)
        height += subtree_height(row->child(i), limit - height);
    return height;
}

// Measuring a column lays out the text of up to a thousand rows: only the
// columns whose width follows their contents are measured, the others are 0.
std::vector<int> HVTreeWidgetQt::content_widths() const {
    std::vector<int> widths;
    const bool headerShown = !isHeaderHidden();
    const QTreeWidgetItem* head = headerItem();
    const size_t count = static_cast<size_t>(columnCount());
    for (int column = 0; column < columnCount(); ++column) {
        if (!m_columnSpec.follows_contents(static_cast<size_t>(column), count)) {
            widths.push_back(0);
            continue;
        }
        int width = sizeHintForColumn(column);
        if (headerShown && head)
            width = std::max(width, QFontMetrics(head->font(column)).horizontalAdvance(head->text(column)) + 10);
        widths.push_back(width);
    }
    return widths;
}

void HVTreeWidgetQt::fit_heights(bool& tooTall, int extra, int& minHeight, int& maxHeight) {
    minHeight = minimumHeight();
    maxHeight = maximumHeight();
    const int content = content_height_to(m_columnSpec.height_that_matters(height(), extra));
    m_columnSpec.compute_height(height(), content, extra, minHeight, maxHeight, tooTall);
}

int HVTreeWidgetQt::fit_columns() {
    if (m_modeColumn >= 0) {
        if (HVColumnDetails* rule = m_columnSpec.get_column(m_modeColumn)) rule->m_hidden = m_mode == 0;
    }
    bool tooTall = false;
    int minHeight = 0;
    int maxHeight = 0;
    fit_heights(tooTall, horizontalScrollBar()->sizeHint().height() + 5, minHeight, maxHeight);
    int minWidth = minimumWidth();
    int maxWidth = maximumWidth();
    std::vector<int> widths;
    // Without columns the spec has nothing to fit (and would record a failed assertion).
    if (columnCount() > 0) {
        std::vector<int> actual;
        for (int column = 0; column < columnCount(); ++column) actual.push_back(columnWidth(column));
        const std::vector<int> contents = content_widths();
        bool tooWide = false;
        m_columnSpec.compute_widths(width(), verticalScrollBar()->sizeHint().width() + 5, true, actual, contents,
                                    widths, minWidth, maxWidth, tooWide);
        if (!tooWide) {
            fit_heights(tooTall, 5, minHeight, maxHeight);
            if (!tooTall)
                m_columnSpec.compute_widths(width(), 5, true, actual, contents, widths, minWidth, maxWidth, tooWide);
        }
    }
    maxWidth = std::min(maxWidth, window()->width());
    setMinimumWidth(minWidth);
    setMaximumWidth(maxWidth);
    setMinimumHeight(minHeight);
    setMaximumHeight(maxHeight);
    for (size_t column = 0; column < widths.size(); ++column) {
        const int c = static_cast<int>(column);
        setColumnWidth(c, widths[column]);
        setColumnHidden(c, widths[column] == 0);
    }
    return HVErrC_ok;
}

// The columns were fitted to the width the list had: made narrower, the list
// would scroll them sideways, so they are fitted again. Only the widths
// follow the new size; a column its owner hid stays hidden.
void HVTreeWidgetQt::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    if (event->size().width() >= event->oldSize().width() || header()->length() <= viewport()->width()) return;
    std::vector<int> hidden;
    for (int column = 0; column < columnCount(); ++column)
        if (isColumnHidden(column)) hidden.push_back(column);
    fit_columns();
    for (int column : hidden) setColumnHidden(column, true);
}
