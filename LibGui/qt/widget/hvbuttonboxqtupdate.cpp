// The button bar's refresh on a resize: buttons following their actions, sub-boxes moved
// to the overflow bar; and its help and intro keys.
#include "LibGui/qt/widget/hvbuttonboxqt.h"

#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/help/hvpageintroqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace {
// Stands in when the layout reports a negative spacing, which would otherwise make the measured
// width too small.
const int kDefaultSpacing = 10;
}  // namespace

// Adds up the widgets that would show if the bar did, so a hidden bar can be measured too. Each
// one counts with a gap after it, the last included: widths 80 and 60 with spacing 6 give 152.
int HVButtonBoxQt::buttons_width() const {
    int spacing = m_buttonLayout->spacing();
    if (spacing < 0) spacing = kDefaultSpacing;
    int width = 0;
    for (int i = 0; i < m_buttonLayout->count(); ++i) {
        QWidget* widget = m_buttonLayout->itemAt(i)->widget();
        // Stretches and spacers are layout items without a widget, so they add nothing.
        if (widget == nullptr || !widget->isVisibleTo(this)) continue;
        auto* sub = qobject_cast<HVButtonBoxQt*>(widget);
        if (sub == nullptr) {
            width += widget->width() + spacing;
            continue;
        }
        // A sub-box's own width is not added. It counts through its overflow bar, and only while
        // that bar is merged.
        for (const auto& pair : m_subBoxes)
            if (pair.first == sub && pair.second->m_merged) width += pair.second->buttons_width() + spacing;
    }
    return width;
}

// Refreshes the buttons bound to actions and tells whether one of them shows.
int HVButtonBoxQt::refresh_buttons(bool& anyVisible) {
    anyVisible = false;
    for (int i = 0; i < m_buttonLayout->count(); ++i) {
        auto* button = qobject_cast<HVButtonQt*>(m_buttonLayout->itemAt(i)->widget());
        if (button == nullptr) continue;
        // The first failure ends the pass, so the buttons after it keep their old state.
        if (is_error(button->update_from_action())) return trace_error(HV_LOCATION);
        anyVisible = anyVisible || button->isVisibleTo(this);
    }
    return HVErrC_ok;
}

void HVButtonBoxQt::set_button_margins(bool shown) {
    if (shown) {
        m_buttonLayout->setContentsMargins(10, 5, 10, 5);
    } else {
        m_buttonLayout->setContentsMargins(0, 0, 0, 0);
        setContentsMargins(0, 0, 0, 0);
    }
}

// Sub-boxes whose buttons fit come back from their overflow bars; those that
// no longer fit go out to them.
void HVButtonBoxQt::move_sub_boxes(int width, bool& anyVisible) {
    for (const auto& pair : m_subBoxes) {
        HVButtonBoxQt* sub = pair.first;
        HVButtonBoxQt* overflow = pair.second;
        if (sub->is_empty()) {
            // The comparison is strict: with 300 in use and 120 to come back, a bar 420 wide
            // leaves the group out and one 421 wide takes it in.
            if (width + overflow->buttons_width() < this->width()) {
                sub->swap_first_items(overflow);
                overflow->m_merged = true;
                sub->set_button_margins(false);
                overflow->set_button_margins(false);
                overflow->hide();
                if (!sub->is_empty()) anyVisible = true;
            }
        } else if (width < this->width()) {
            anyVisible = true;
        } else {
            move_out(sub, overflow);
        }
    }
}

void HVButtonBoxQt::move_out(HVButtonBoxQt* sub, HVButtonBoxQt* overflow) {
    sub->swap_first_items(overflow);
    // The flag is cleared before show(), because showing can deliver a resize, and
    // update_buttons() hides a bar that is still merged.
    overflow->m_merged = false;
    overflow->show();
    overflow->set_button_margins(true);
}

// Linked bars are refreshed first, by recursion, so a chain of links must end. When neither
// condition at the end holds, the bar keeps the visibility it had.
int HVButtonBoxQt::update_buttons() {
    if (m_linkedBox != nullptr && is_error(m_linkedBox->update_buttons())) return trace_error(HV_LOCATION);
    bool anyVisible = false;
    if (is_error(refresh_buttons(anyVisible))) return trace_error(HV_LOCATION);
    // The width is measured only after the refresh, since the actions may just have shown or
    // hidden buttons.
    move_sub_boxes(buttons_width(), anyVisible);
    if ((!anyVisible && m_hideEmpty) || m_merged) {
        hide();
    } else if (anyVisible && m_showFull) {
        show();
    }
    return HVErrC_ok;
}

void HVButtonBoxQt::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A refresh that fails here has nobody to tell.
    update_buttons();
}

// Refreshes the whole window around the bar, and does nothing when the top-level widget is no
// HVWindowQt.
void HVButtonBoxQt::do_update() {
    auto* windowQt = dynamic_cast<HVWindowQt*>(window());
    if (windowQt == nullptr) return;
    if (is_error(windowQt->update_display())) display_error_status(trace_error(HV_LOCATION), 3);
}

void HVButtonBoxQt::show_help() {
    if (is_error(HVHelp::instance()->show(m_manual, this))) display_error_status(trace_error(HV_LOCATION), 2);
}

void HVButtonBoxQt::show_intro() {
    // The cast gives null both for a missing help window and for one that is no widget; the bar's
    // parent then takes its place.
    QWidget* target = dynamic_cast<QWidget*>(m_helpWindow);
    if (target == nullptr) target = parentWidget();
    if (is_error(HVPageIntroQt::open(target, "1do_update( )"))) display_error_status(trace_error(HV_LOCATION), 2);
}
