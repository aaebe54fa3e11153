// The finance page of the settings dialog: its checks and choices and their saving.
#include "LibVezaz/qt/finance/hvfinsettingsqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <string>

namespace {

// Builds the finance page of the settings dialog and moves four values between its widgets and the
// finance manager: three checks and the breakdown choice. The constructor only creates the
// widgets; update_display fills them from the manager, and apply_settings writes them back and
// saves when something differs. The page keeps no copy of the values, so it has to be filled
// before it is applied, or the blank widgets would be written over the stored settings.
const char kUndoLabel[] = "Finance Settings";

// The parent owns the box and deletes it, but the caller still has to add it to a layout.
QCheckBox* new_check(QWidget* parent, const char* name, const char* text, const char* tip) {
    auto* box = named(new QCheckBox(text, parent), name);
    box->setToolTip(tip);
    return box;
}

}  // namespace

HVFinSettingsQt::HVFinSettingsQt(HVVezaz* vezaz, QWidget* parent) : HVSettingsFormQt(parent), m_vezaz(vezaz) {
    // Has to come first: it creates scrollArea, which the next line uses, and the widget pointers
    // hold nothing usable before it.
    setup_ui();
    scrollArea->set_scroll_mode(1, 0, 0);
}

// Nothing to delete by hand: the widgets belong to their Qt parents, and m_vezaz is only borrowed.
HVFinSettingsQt::~HVFinSettingsQt() = default;

// Nests the page from the outside in: the scroll area holds scrollWidget, that holds mainFrame,
// and the frame holds the checks and the breakdown group. No stored value is read here.
void HVFinSettingsQt::setup_ui() {
    // A name the page already has is kept.
    if (objectName().isEmpty()) setObjectName("HVFinSettingsQt");
    resize(305, 338);
    setWindowTitle("Form");
    verticalLayout_3 = new_tight_layout(this, "verticalLayout_3");
    scrollArea = named(new HVScrollAreaQt(this), "scrollArea");
    scrollArea->setStyleSheet(QString());
    scrollArea->setWidgetResizable(true);
    // Created without a parent; setWidget near the end hands it to the scroll area, which then
    // owns it.
    scrollWidget = named(new QWidget(), "scrollWidget");
    scrollWidget->setGeometry(0, 0, 303, 336);
    scrollWidget->setAutoFillBackground(false);
    scrollWidget->setStyleSheet(QString());
    verticalLayout_2 = new_tight_layout(scrollWidget, "verticalLayout_2");
    mainFrame = new_raised_frame(scrollWidget, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    verticalLayout_4 = named(new QVBoxLayout(mainFrame), "verticalLayout_4");
    verticalLayout_4->setSpacing(10);
    verticalLayout_4->setContentsMargins(10, 10, 10, 10);
    narrowCheckbox = new_check(mainFrame, "narrowCheckbox", "Use narrow window in statement mode",
                               "<html><head/><body><p>When statement view is opened, make the Harvolt Finance window "
                               "narrower, so that it can be placed on the screen next to a statement "
                               "listing.</p></body></html>");
    verticalLayout_4->addWidget(narrowCheckbox);
    accountTreeCheckbox = new_check(mainFrame, "accountTreeCheckbox", "Show the accounts in tree form",
                                    "<html><head/><body><p>Show the accounts as a tree, grouped by similar names for "
                                    "the accounts.</p></body></html>");
    verticalLayout_4->addWidget(accountTreeCheckbox);
    budgetTreeCheckbox = new_check(mainFrame, "budgetTreeCheckbox", "Show the budgets in tree form",
                                   "<html><head/><body><p>Show the budgets as a tree, grouped by similar names for "
                                   "the budgets.</p></body></html>");
    verticalLayout_4->addWidget(budgetTreeCheckbox);
    verticalLayout_4->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    breakdownGroup = named(new QGroupBox("Breakdown for budget display", mainFrame), "breakdownGroup");
    verticalLayout = named(new QVBoxLayout(breakdownGroup), "verticalLayout");
    // Stays empty here, as its entries come with update_display.
    breakdownCombo = named(new HVComboBoxQt(breakdownGroup), "breakdownCombo");
    breakdownCombo->setToolTip(
        "<html><head/><body><p>Choose the period of time to show the spend on that budget.</p></body></html>");
    verticalLayout->addWidget(breakdownCombo);
    verticalLayout_4->addWidget(breakdownGroup);
    // The expanding spacer takes up spare height, so the controls stay together at the top when
    // the dialog grows.
    verticalLayout_4->addItem(new QSpacerItem(20, 138, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_2->addWidget(mainFrame);
    scrollArea->setWidget(scrollWidget);
    verticalLayout_3->addWidget(scrollArea);
}

std::ostream& HVFinSettingsQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVFinSettingsQt", &out, indent);
    d.write_line("Base Class");
    return HVSettingsFormQt::dump(out, indent + 1);
}

int HVFinSettingsQt::update_display() {
    // The manager is fetched on each call rather than kept, here and in apply_settings.
    const HVFinanceMgr* finance = m_vezaz->finance_mgr();
    narrowCheckbox->setChecked(finance->narrow_view());
    accountTreeCheckbox->setChecked(finance->account_tree());
    budgetTreeCheckbox->setChecked(finance->budget_tree());
    // A stored text that is none of the names shows the first, "All time".
    return breakdownCombo->fill_strings(HVFinanceData::period_names(true), finance->budget_breakdown());
}

// Each setter stores and marks only a changed value; the changes, when there
// are any, become their own undo step rather than joining the next one.
int HVFinSettingsQt::apply_settings() {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    // The old values have to be copied before the setters run, since the comparison below reads
    // the manager again. The breakdown is a string of its own for the same reason: a reference
    // could change along with the setting.
    const bool narrow = finance->narrow_view();
    const bool accounts = finance->account_tree();
    const bool budgets = finance->budget_tree();
    const std::string breakdown = finance->budget_breakdown();
    finance->set_narrow_view(narrowCheckbox->isChecked());
    finance->set_account_tree(accountTreeCheckbox->isChecked());
    finance->set_budget_tree(budgetTreeCheckbox->isChecked());
    // Takes whatever the combo shows. If the stored text matched no name, the combo shows "All
    // time", and that is what gets handed over even when the user never touched it.
    finance->set_budget_breakdown(breakdownCombo->current_text());
    // Compares the manager before and after, not the widgets. If just the budget tree goes from
    // off to on, the other three comparisons are false, that one makes changed true, and a single
    // save covers the page.
    const bool changed = narrow != finance->narrow_view() || accounts != finance->account_tree() ||
                         budgets != finance->budget_tree() || breakdown != finance->budget_breakdown();
    // With nothing changed the save is skipped, so no empty undo step is asked for. On a failed
    // save the error is passed on, and the new values are not set back here.
    if (changed && is_error(m_vezaz->save_changes(kUndoLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
