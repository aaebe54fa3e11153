// The user's side of the notification list: the question on a selected row,
// activation and context requests, the dialog's buttons and message clicks.
#include "LibGui/qt/notify/hvnotifylistqt.h"

#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/notify/hvnotifypopupqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <algorithm>

// Carries the user's choices on reminders to the window. Selecting a row opens a question box,
// whose queued answer either emits select_list() or snoozes the reminder. Dialog choices and
// message clicks first narrow m_selected to a single id. m_selected is the state these paths
// share, so it has to be set before a signal or a snooze reads it.
void HVNotifyListQt::list_selection_changed() {
    if (!m_listWidget) return;
    // Taken over before the early returns, so that clearing the selection in the widget clears it
    // here too.
    m_selected = m_listWidget->m_selectedIds;
    const QList<QTreeWidgetItem*> rows = m_listWidget->selectedItems();
    if (rows.isEmpty()) return;
    const std::string message = rows.first()->text(0).toStdString();
    if (message.empty()) return;
    // The answer comes queued, after the box has closed; the box goes after it.
    auto* box = new HVMessageBoxQt(HVIdList(), message, "Notification", message, std::string(), GoAction(),
                                   DismissAction(), SnoozeAction(), HVMessageBox::ButtonCancel,
                                   HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxQuestion),
                                   m_listWidget->parentWidget());
    connect(box, &HVMessageBoxQt::sig_complete_key, this, &HVNotifyListQt::list_action_selected,
            Qt::QueuedConnection);
    box->exec();
    box->deleteLater();
}

// At 14:10, Snooze lasts until 15:10 and Dismiss until the end of that day. Any other answer, such
// as Cancel, matches no branch and leaves the status ok.
void HVNotifyListQt::list_action_selected(string answer, string message) {
    const HVDate now = HVDate::now();
    int status = HVErrC_ok;
    if (answer == GoAction())
        emit select_list(m_selected);
    else if (answer == SnoozeAction())
        status = snooze_selected(message, now + HVDuration::from_seconds(kSnoozeSeconds));
    else if (answer == DismissAction())
        status = snooze_selected(message, now.end_of_day());
    if (is_error(status)) display_error_status(status, 2);
}

// Exceptions become an error status here because the caller is a slot, and Qt does not support
// exceptions leaving one. updated() is emitted only after success.
int HVNotifyListQt::snooze_selected(const std::string& message, const HVDate& until) {
    try {
        if (is_error(snooze(message, m_selected.first(), until))) return trace_error(HV_LOCATION);
    } catch (...) {
        return trace_error(HV_LOCATION);
    }
    emit updated();
    return HVErrC_ok;
}

void HVNotifyListQt::list_activated(QTreeWidgetItem* row, int /*column*/) {
    if (!m_listWidget || !row) return;
    emit activate_item(HVId(m_listWidget->item_id(row).m_id, -1, -1));
}

void HVNotifyListQt::list_context(QPoint pos) { emit context_required(pos, m_selected.first()); }

void HVNotifyListQt::select_only(const HVId& id) {
    m_selected.clear();
    m_selected.add_unique(id);
}

void HVNotifyListQt::item_selected(HVId id) {
    select_only(id);
    emit select_list(m_selected);
}

// The point arrives in screen coordinates and is mapped to the window holding the list. Without a
// list widget the selection still changes, but no menu is requested.
void HVNotifyListQt::item_context(HVId id, QPoint point) {
    select_only(id);
    if (!m_listWidget) return;
    emit context_required(m_listWidget->window()->mapFromGlobal(point), id);
}

// The window comes back even when no reminder is known, that is, while m_balloonId is -1.
void HVNotifyListQt::message_clicked() {
    HVNotifyDialogQt::restore_minimised(m_window);
    if (m_balloonId < 0) return;
    select_only(HVId(m_balloonId, -1, -1));
    emit select_list(m_selected);
}

// A ticket already pushed out of m_tickets counts as not ours.
bool HVNotifyListQt::asked_for(int ticket) const {
    return std::find(m_tickets.begin(), m_tickets.end(), ticket) != m_tickets.end();
}

// Only the list that asked for the message answers its click.
void HVNotifyListQt::port_message_clicked(int ticket) {
    if (asked_for(ticket)) message_clicked();
}

// The desktop could not show our message: it shows in the window instead.
void HVNotifyListQt::port_message_failed(int ticket, string /*title*/, string text) {
    if (!asked_for(ticket)) return;
    if (!m_popup) {
        m_popup = new HVNotifyPopupQt(m_window);
        // Connected only on creation, so a reused pop-up reports each click once.
        connect(m_popup, &HVNotifyPopupQt::clicked, this, &HVNotifyListQt::message_clicked);
    }
    m_popup->show_message(text);
}
