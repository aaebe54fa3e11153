// How the tree list sizes its columns and itself.
#include "LibGui/qt/hvtreewidgetqt.h"

#include "LibCore/error/hverror.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

int HVTreeWidgetQt::content_height() const {
    int height = 5;
    int last = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        last = subtree_height(topLevelItem(i));
        height += last;
    }
    // The last row's height stands in for the header's.
    if (!isHeaderHidden()) height += last;
    return height;
}

// The rows of one top-level row and its descendants; those hidden under a
// collapsed row give 0. The height of a row's visual rectangle, without the
// walk from the top that visualItemRect makes for every row.
int HVTreeWidgetQt::subtree_height(QTreeWidgetItem* row) const {
    int height = rowHeight(indexFromItem(row));
    for (int i = 0; i < row->childCount(); ++i) height += subtree_height(row->child(i));
    return height;
}

std::vector<int> HVTreeWidgetQt::content_widths() const {
    std::vector<int> widths;
    const bool headerShown = !isHeaderHidden();
    const QTreeWidgetItem* head = headerItem();
    for (int column = 0; column < columnCount(); ++column) {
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
    m_columnSpec.compute_height(height(), content_height(), extra, minHeight, maxHeight, tooTall);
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
