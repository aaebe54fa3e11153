// The account settings dialog: its fields, their filling and writing, and its openers.
#include "LibVezaz/qt/finance/hvdaccounteditqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

// Shows one account in a form and carries the edits back into it; the base class reaches the
// record through the overrides here. Creating makes the account in the finance manager first, then
// takes the same path as editing, which looks the record up by id and gives the base's open a
// function that builds the dialog. The constructor lays out the widgets before the base
// initialises. show_fields and write_fields share the two shown money texts, so a limit or warning
// level is set only when its field counts as changed.
const HVDFinRecordEditQt::Kind HVDAccountEditQt::s_kind = {
    "HVDAccountEditQt",
    "AccountEditQt",
    400,
    167,
    ":/HVVezazImages/images/128/Account.png",
    "Edit Account",
    "Delete this account",
    "Close this account.",
    "fin_accounts.html",
    "This page lets you edit the details of an account.",
    "Delete Account",
    "Edit Account",
    "Delete an account.",
};

HVDAccountEditQt::HVDAccountEditQt(HVVezaz* vezaz, HVDAccount* account, bool creating, QWidget* parent)
    : HVDFinRecordEditQt(s_kind, vezaz, account, creating, parent), m_account(account) {
    // The widget pointers have no value until setup_ui has run, so it must stay ahead of
    // init_dialog and of whatever leads to show_fields.
    setup_ui();
    init_dialog(false);
}

HVDAccountEditQt::~HVDAccountEditQt() = default;

void HVDAccountEditQt::setup_ui() {
    // Comes first because the layout and the widgets below are all parented to mainFrame.
    build_frame();
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    nameLabel = named(new HVLabelQt(mainFrame), "nameLabel");
    nameLabel->setText("Account Name");
    gridLayout->addWidget(nameLabel, 0, 0);
    nameField = named(new HVLineEditQt(mainFrame), "nameField");
    gridLayout->addWidget(nameField, 0, 1);
    limitLabel = named(new QLabel("Lower Limit", mainFrame), "limitLabel");
    gridLayout->addWidget(limitLabel, 1, 0);
    limitField = named(new HVLineEditQt(mainFrame), "limitField");
    limitField->setToolTip("The lowest value this account is allowed to be.");
    gridLayout->addWidget(limitField, 1, 1);
    warningLabel = named(new QLabel("Warning Level", mainFrame), "warningLabel");
    gridLayout->addWidget(warningLabel, 2, 0);
    warningField = named(new HVLineEditQt(mainFrame), "warningField");
    warningField->setToolTip("Warn as soon as the account goes below this value.");
    gridLayout->addWidget(warningField, 2, 1);
    // The expanding spacer in row 3 takes up the spare height, which keeps rows 0 to 2 together at
    // the top.
    gridLayout->addItem(new QSpacerItem(20, 87, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
}

int HVDAccountEditQt::edit_account(HVVezaz* vezaz, int accountId, bool creating, HVSlotQt callback,
                                   QWidget* parent) {
    HVDAccount* account = vezaz->finance_mgr()->find_account(accountId);
    // The lambda copies the pointers and the flag, and no dialog exists until it is called; open
    // is given this function instead of a finished dialog.
    const auto make = [vezaz, account, creating, parent]() -> HVDFinRecordEditQt* {
        return new HVDAccountEditQt(vezaz, account, creating, parent);
    };
    if (is_error(open(vezaz, accountId, account, creating, make, callback))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDAccountEditQt::create_account(HVVezaz* vezaz, HVSlotQt callback, QWidget* parent) {
    HVDAccount* account = nullptr;
    // The manager hands the new account back through the reference; only its id goes on, and
    // edit_account finds the record again by it.
    if (is_error(vezaz->finance_mgr()->create_account(account))) return trace_error(HV_LOCATION);
    if (is_error(edit_account(vezaz, account->id(), true, callback, parent))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

const std::string& HVDAccountEditQt::record_name() const { return m_account->name(); }

bool HVDAccountEditQt::record_closed() const { return m_account->is_closed(); }

void HVDAccountEditQt::set_record_closed(bool closed) { m_account->set_closed(closed); }

bool HVDAccountEditQt::record_unused() const { return m_vezaz->finance_mgr()->account_unused(m_account->id()); }

bool HVDAccountEditQt::record_closable() const { return m_vezaz->finance_mgr()->account_settled(m_account->id()); }

int HVDAccountEditQt::show_fields() {
    nameField->set_text(m_account->name(), false, true);
    // The string passed here is the one write_fields gives to money_changed for the same field, so
    // field and string must stay paired in both methods.
    show_money(limitField, m_account->limit(), m_shownLimit);
    show_money(warningField, m_account->warning(), m_shownWarning);
    return HVErrC_ok;
}

void HVDAccountEditQt::write_fields() {
    m_account->set_name(nameField->get_text());
    // The name is written every time, while the two amounts wait for money_changed. The shared
    // value is read only after a call has returned true.
    double value = 0;
    if (money_changed(limitField, m_shownLimit, value)) m_account->set_limit(value);
    if (money_changed(warningField, m_shownWarning, value)) m_account->set_warning(value);
}
