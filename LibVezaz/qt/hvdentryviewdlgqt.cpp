// The dialog around a paging entry view, embedded or modal, that views one entry or a list.
#include "LibVezaz/qt/hvdentryviewdlgqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/hvdentryviewqt.h"

#include <QVBoxLayout>

// Wraps one paging entry view in a dialog and opens it on a list of ids. The static view_entries
// does the work: it builds the dialog, routes the view's close to close_dialog, fills the view,
// connects the caller's callback and then opens the dialog embedded or through run_dialog.
// view_entry takes the same path with a one-id list. The view is told it is nested, so plain links
// open further dialogs.
HVDEntryViewDlgQt::HVDEntryViewDlgQt(QWidget* parent)
    : HVDialogQt(parent), m_layout(nullptr), m_entryView(nullptr) {
    build_form();
}

HVDEntryViewDlgQt::~HVDEntryViewDlgQt() = default;

void HVDEntryViewDlgQt::build_form() {
    setObjectName("HVDEntryViewDlgQt");
    resize(400, 512);
    setWindowTitle("Dialog");
    m_layout = new_tight_layout(this, "verticalLayout");
    m_entryView = new HVDEntryViewQt(this);
    m_entryView->setObjectName("entryView");
    m_layout->addWidget(m_entryView);
}

std::ostream& HVDEntryViewDlgQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryViewDlgQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDEntryViewDlgQt::update_display() {
    if (is_error(m_entryView->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryViewDlgQt::view_entries(HVVezaz* database, const HVIdList& ids, int index, bool embed,
                                    HVSlotQt callback, QWidget* parent) {
    auto* dialog = new HVDEntryViewDlgQt(parent);
    HVDEntryViewQt* view = dialog->m_entryView;
    // Queued, so the dialog closes on a later turn of the event loop, once the button or key
    // handler in the view has returned.
    connect(
        view, &HVWidgetQt::widget_closed, dialog, [dialog](int result) { dialog->close_dialog(result, false); },
        Qt::QueuedConnection);
    connect(dialog, &HVDialogQt::finish_opening, view, &HVDEntryViewQt::dialog_open);
    if (HVWidgetMgrQt::take_auto_close_request()) dialog->set_auto_close(true);
    view->set_entries(database, ids, index, true);
    // Connected before opening, so an end that comes while run_dialog is still running is reported
    // too. The leading 2 is the code Qt's SIGNAL macro puts before a signal name.
    if (is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection))) {
        // Never shown, so nothing else would ever delete it.
        const int status = trace_error(HV_LOCATION);
        delete dialog;
        return status;
    }
    if (embed) {
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } else {
        HVDialogQt::run_dialog(dialog);
    }
    return HVErrC_ok;
}

int HVDEntryViewDlgQt::view_entry(HVVezaz* database, const HVId& id, bool embed, HVSlotQt callback,
                                  QWidget* parent) {
    HVIdList ids;
    ids.add_unique(id);
    if (is_error(view_entries(database, ids, 0, embed, callback, parent))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
