// The transaction search's work: running it, and the commands on the transactions found.
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QPushButton>

#include <string>
#include <utility>

namespace {

enum Action { EditAction = 0, DeleteAction = 1, ClearAction = 2, UnclearAction = 3 };

}  // namespace

HVDFinSearchQt::HVDFinSearchQt(HVVezaz* database, int accountId, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_accountId(accountId),
      m_searchNeeded(false),
      m_search(nullptr),
      m_searchEdit(nullptr),
      m_expand(nullptr),
      m_clear(nullptr),
      m_unclear(nullptr),
      m_delete(nullptr),
      m_edit(nullptr) {
    setup_ui();
}

HVDFinSearchQt::~HVDFinSearchQt() = default;

int HVDFinSearchQt::open(HVVezaz* database, const std::string& text, int accountId, QWidget* parent) {
    try {
        if (database == nullptr) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDFinSearchQt(database, accountId, parent);
        dialog->setup_window(false);
        dialog->m_searchEdit->set_text(text, true, false);
        dialog->m_searchNeeded = true;
        if (is_error(HVWidgetMgrQt::open_widget(dialog, true, false))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVDFinSearchQt::dump(std::ostream& out, int indent) const {
    HVDump d("SearchQt", &out, indent);
    d.add("m_accountId", dump_text(m_accountId));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- search and redraw

int HVDFinSearchQt::update_display() {
    try {
        if (is_error(update_toolbar())) return trace_error(HV_LOCATION);
        if (m_searchNeeded && is_error(run_search())) return trace_error(HV_LOCATION);
        if (is_error(transactionList->update_display())) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDFinSearchQt::run_search() {
    m_results = m_database->finance_mgr()->search_transactions(m_searchEdit->get_text(), m_accountId,
                                                              lockCheckbox->isChecked(), caseCheckBox->isChecked(),
                                                              lineCheckBox->isChecked());
    if (is_error(transactionList->set_data(m_database, m_accountId, m_results, 0, false, false, true, false,
                                           std::string())))
        return trace_error(HV_LOCATION);
    m_searchNeeded = false;
    return HVErrC_ok;
}

// ---------------------------------------------------------------- buttons

int HVDFinSearchQt::update_toolbar() {
    const bool multi = transactionList->is_multi();
    for (QWidget* control : std::initializer_list<QWidget*>{m_expand, m_search, m_searchEdit}) control->setVisible(!multi);
    const std::pair<QPushButton*, int> actions[] = {
        {m_edit, EditAction}, {m_delete, DeleteAction}, {m_clear, ClearAction}, {m_unclear, UnclearAction}};
    for (const auto& each : actions) {
        each.first->setVisible(multi);
        if (!multi) {
            each.first->setEnabled(false);
            continue;
        }
        std::string tip;
        const bool applies =
            HVFinanceData::transaction_action_text(each.second, tip, m_database, transactionList->selected_ids(),
                                                   m_accountId);
        HVButtonQt::enable_with_tip(each.first, applies, tip);
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------- commands

// Only the ticked transactions of multiple selection are worked on; the
// results stay those of the last search.
int HVDFinSearchQt::transaction_action(int action) {
    try {
        if (transactionList->is_multi()) {
            const HVIdList ticked = transactionList->selected_ids();
            int status = HVErrC_ok;
            switch (action) {
            case ClearAction:
            case UnclearAction:
                if (is_error(HVFinanceData::apply_transaction_action(m_database, action, ticked, m_accountId)))
                    return trace_error(HV_LOCATION);
                status = m_database->save_changes(action == ClearAction ? "Clear Transaction" : "Un-Clear Transaction");
                break;
            case DeleteAction: status = transactionList->ask_delete(ticked); break;
            case EditAction:
                status = HVDFinBulkEditQt::open(m_database, ticked, HVSlotQt(this, "1update_needed( )"), this);
                break;
            default: break;
            }
            if (is_error(status)) return trace_error(HV_LOCATION);
            transactionList->leave_multi();
        }
        if (is_error(update_display())) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDFinSearchQt::search_pressed() {
    m_searchNeeded = true;
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDFinSearchQt::account_selected(int id) {
    m_accountId = id;
    search_pressed();
}

void HVDFinSearchQt::close_pressed() {
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDFinSearchQt::update_needed() {
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDFinSearchQt::toolbar_update_needed() {
    guard_slot([this] { return update_toolbar(); }, HV_LOCATION);
}

void HVDFinSearchQt::expand_pressed() {
    const bool shown = !searchFrame->isHidden();
    searchFrame->setVisible(!shown);
    m_expand->setIcon(QIcon(shown ? ":/LibGui/images/32/Grow.png" : ":/LibGui/images/32/Collapse.png"));
}

void HVDFinSearchQt::edit_pressed() {
    guard_slot([this] { return transaction_action(EditAction); }, HV_LOCATION);
}

void HVDFinSearchQt::delete_pressed() {
    guard_slot([this] { return transaction_action(DeleteAction); }, HV_LOCATION);
}

void HVDFinSearchQt::clear_pressed() {
    guard_slot([this] { return transaction_action(ClearAction); }, HV_LOCATION);
}

void HVDFinSearchQt::unclear_pressed() {
    guard_slot([this] { return transaction_action(UnclearAction); }, HV_LOCATION);
}

void HVDFinSearchQt::search_opened() { m_searchEdit->setFocus(Qt::OtherFocusReason); }
