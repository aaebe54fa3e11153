// The widget manager's layout pass and the end of its moves.
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvmainwindowqt.h"

#include <QBoxLayout>

#include <algorithm>

int HVWidgetMgrQt::arrange(bool closing) {
    const int s = m_widget.size();
    if (s == 0) return HVErrC_ok;
    // A leaving top gets no column.
    const int n = closing && s > 1 ? s - 1 : s;
    int visible = std::max(1, std::min({m_maxColumns, columns(), n}));
    if (m_widget.at(n - 1)->is_full_width() || (closing && s <= 2)) visible = 1;
    int k = visible - 1;
    int placed = 0;
    for (int i = n - 1; i >= 0; --i) place_entry(i, n, visible, closing, k, placed);
    if (qobject_cast<HVMainWindowQt*>(m_widget.at(0)->widget()->window())) {
        const bool alone = n <= 1;
        emit widgetmgr_enabled(alone, alone || m_widget.at(n - 1)->keeps_menus_enabled());
    }
    return HVErrC_ok;
}

// Column k of visible ones, in the manager's own coordinates (its children's),
// as tall as the manager.
QRect HVWidgetMgrQt::column_rect(int k, int visible) const {
    const int width = QWidget::width();
    return QRect(QPoint(width * k / visible, 0), QPoint(width * (k + 1) / visible - 1, QWidget::height() - 1));
}

// Entry i gets the next free column from the right, lies behind a replacing
// widget above it, or, with no column left, slides off to the left. Only the
// top one takes input.
void HVWidgetMgrQt::place_entry(int i, int n, int visible, bool closing, int& k, int& placed) {
    HVAnimatedQt* entry = m_widget.at(i);
    QWidget* w = entry->widget();
    const bool replaceAbove = i + 1 < m_widget.size() && m_widget.at(i + 1)->is_replace();
    if (placed == visible) {
        if (w->isVisible()) entry->slide_off(DirectionLeft);
        return;
    }
    if (i != n - 1 && replaceAbove) {
        if (entry->state() == StateOpen) entry->lower_widget();
        w->setEnabled(!w->isVisible());
        return;
    }
    const QRect column = column_rect(k, visible);
    if (entry->state() == StateOpen) {
        entry->move_to(column);
    } else if (replaceAbove) {
        entry->place_behind(column);
    } else {
        // New widgets come in from the right, returning ones from the left.
        entry->slide_in(column, closing ? DirectionRight : DirectionLeft);
    }
    --k;
    ++placed;
    w->setEnabled(i == n - 1 || !w->isVisible());
}

void HVWidgetMgrQt::open_finished() {
    for (int i = 0; i < m_widget.size(); ++i) {
        const int status = finish_move(m_widget.at(i));
        if (is_error(status) && display_error_status(trace_error(HV_LOCATION), 2) >= 2) break;
    }
    take_auto_close_request();
}

// A placed widget joins the layout at its end and opens; a lowered one
// leaves the layout and is hidden.
int HVWidgetMgrQt::finish_move(HVAnimatedQt* entry) {
    QWidget* w = entry->widget();
    if (entry->state() == StatePlaced) {
        if (m_layout) {
            m_layout->removeWidget(w);
            m_layout->addWidget(w, 1);
        }
        const int status = entry->opened();
        w->setVisible(true);
        w->show();
        return status;
    }
    if (entry->state() == StateLowered) {
        if (m_layout) m_layout->removeWidget(w);
        return entry->hide_widget();
    }
    return HVErrC_ok;
}
