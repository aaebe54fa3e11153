// The budget settings dialog: its fields and interval group, the start date, and its openers.
#include "LibVezaz/qt/finance/hvdbudgeteditqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace {

// Wide enough for every count a budget may hold (1201 is 120 days).
const int kMaxCount = 99999;

// An invalid date and the end of time both give an empty text, so a budget without a start shows a
// blank field, which fields_readable accepts.
std::string start_text(const HVDate& start) {
    return start.is_valid() && !start.is_end_of_time() ? start.format("%D") : std::string();
}

}  // namespace

const HVDFinRecordEditQt::Kind HVDBudgetEditQt::s_kind = {
    "HVDBudgetEditQt",
    "BudgetEditQt",
    240,
    323,
    ":/HVVezazImages/images/128/Budget.png",
    "Edit Budget",
    "Delete this budget",
    "Close this budget.",
    "fin_budgets.html",
    "Edit the settings for a budget.",
    "Delete Budget",
    "Edit Budget",
    "Delete a budget.",
};

HVDBudgetEditQt::HVDBudgetEditQt(HVVezaz* vezaz, HVDBudget* budget, bool creating, QWidget* parent)
    : HVDFinRecordEditQt(s_kind, vezaz, budget, creating, parent), m_budget(budget) {
    // setup_ui creates startField and the other widgets, so it precedes both init_dialog and the
    // button added to that field.
    setup_ui();
    init_dialog(false);
    // The leading 1 is the mark Qt's SLOT macro puts before a slot's name. Such a connection is
    // resolved at run time, so renaming date_browse would still compile but leave the button dead.
    // The button is given only an image, hence the accessible name.
    startField->add_inline_button(":/LibGui/images/32/Expand.png", "1date_browse( )", this)
        ->setAccessibleName(tr("Choose the start date"));
}

HVDBudgetEditQt::~HVDBudgetEditQt() = default;

void HVDBudgetEditQt::setup_ui() {
    build_frame();
    gridLayout_2 = named(new QGridLayout(mainFrame), "gridLayout_2");
    gridLayout_2->setHorizontalSpacing(5);
    gridLayout_2->setVerticalSpacing(0);
    gridLayout_2->setContentsMargins(10, 10, 10, 10);
    nameLabel = named(new HVLabelQt(mainFrame), "nameLabel");
    nameLabel->setText("Budget Name");
    gridLayout_2->addWidget(nameLabel, 0, 0);
    nameField = named(new HVLineEditQt(mainFrame), "nameField");
    gridLayout_2->addWidget(nameField, 0, 1);
    gridLayout_2->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    // build_group places its box in gridLayout_2, so that layout must exist by now, and it creates
    // the fields which the tab order below refers to.
    build_group();
    gridLayout_2->addItem(new QSpacerItem(20, 44, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back: name, start, count, unit, limit.
    QWidget::setTabOrder(nameField, startField);
    QWidget::setTabOrder(startField, countBox);
    QWidget::setTabOrder(countBox, intervalCombo);
    QWidget::setTabOrder(intervalCombo, limitField);
}

void HVDBudgetEditQt::build_group() {
    budgetGroup = named(new QGroupBox("Budget Monitoring", mainFrame), "budgetGroup");
    // The QGroupBox selector keeps the white background to the box itself; a bare rule would also
    // reach the widgets inside it.
    budgetGroup->setStyleSheet("QGroupBox\n{\nbackground: white;\n}");
    gridLayout_2->addWidget(budgetGroup, 2, 0, 1, 2);
    gridLayout = named(new QGridLayout(budgetGroup), "gridLayout");
    startLabel = named(new QLabel("Start", budgetGroup), "startLabel");
    gridLayout->addWidget(startLabel, 0, 0);
    startField = named(new HVLineEditQt(budgetGroup), "startField");
    gridLayout->addWidget(startField, 0, 1, 1, 2);
    intervalLabel = named(new QLabel("Interval", budgetGroup), "intervalLabel");
    gridLayout->addWidget(intervalLabel, 1, 0);
    countBox = named(new QSpinBox(budgetGroup), "countBox");
    // StrongFocus accepts Tab and clicks but not the wheel, so scrolling over the box does not
    // give it the focus.
    countBox->setFocusPolicy(Qt::StrongFocus);
    // A spin box clamps setValue to its range, and write_fields writes the count back every time.
    // With an upper bound of 1000, a stored count of 1201 would become 1000 merely by being shown
    // and written.
    countBox->setRange(0, kMaxCount);
    gridLayout->addWidget(countBox, 1, 1);
    intervalCombo = named(new HVComboBoxQt(budgetGroup), "intervalCombo");
    intervalCombo->setFocusPolicy(Qt::StrongFocus);
    gridLayout->addWidget(intervalCombo, 1, 2);
    limitLabel = named(new QLabel("Limit", budgetGroup), "limitLabel");
    gridLayout->addWidget(limitLabel, 2, 0);
    limitField = named(new HVLineEditQt(budgetGroup), "limitField");
    gridLayout->addWidget(limitField, 2, 1, 1, 2);
}

int HVDBudgetEditQt::edit_budget(HVVezaz* vezaz, int budgetId, bool creating, HVSlotQt callback, QWidget* parent) {
    HVDBudget* budget = vezaz->finance_mgr()->find_budget(budgetId);
    // Building is left to open, which gets the dialog as the base type; the captured copies are
    // all that the constructor needs.
    const auto make = [vezaz, budget, creating, parent]() -> HVDFinRecordEditQt* {
        return new HVDBudgetEditQt(vezaz, budget, creating, parent);
    };
    if (is_error(open(vezaz, budgetId, budget, creating, make, callback))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBudgetEditQt::create_budget(HVVezaz* vezaz, HVSlotQt callback, QWidget* parent) {
    HVDBudget* budget = nullptr;
    if (is_error(vezaz->finance_mgr()->create_budget(budget))) return trace_error(HV_LOCATION);
    // Passing true marks the budget as new, which is what lets Cancel take it away again.
    if (is_error(edit_budget(vezaz, budget->id(), true, callback, parent))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

const std::string& HVDBudgetEditQt::record_name() const { return m_budget->name(); }

bool HVDBudgetEditQt::record_closed() const { return m_budget->is_closed(); }

void HVDBudgetEditQt::set_record_closed(bool closed) { m_budget->set_closed(closed); }

bool HVDBudgetEditQt::record_unused() const { return m_vezaz->finance_mgr()->budget_unused(m_budget->id()); }

// Unlike an account, a budget need not stand at zero to be closed.
bool HVDBudgetEditQt::record_closable() const { return m_vezaz->finance_mgr()->budget_all_locked(m_budget->id()); }

int HVDBudgetEditQt::show_fields() {
    nameField->set_text(m_budget->name(), false, true);
    int unit = HVDBudget::NoUnit;
    int count = 0;
    // The budget stores one interval value; it is split here into a unit for the combo and a count
    // for the spin box, and write_fields joins the two again with make_interval.
    HVDBudget::split_interval(m_budget->interval(), unit, count);
    HVIdString units;
    HVDBudget::interval_units(units);
    if (is_error(intervalCombo->fill_choices(units, HVId(unit)))) return trace_error(HV_LOCATION);
    countBox->setValue(count);
    // Kept as the text put in the field, so that write_fields can tell an edited start from an
    // untouched one without comparing dates.
    m_shownStart = start_text(m_budget->start());
    startField->set_text(m_shownStart, false, true);
    show_money(limitField, m_budget->limit(), m_shownLimit);
    return HVErrC_ok;
}

// A start shown and left as it was is not read back: "%D" holds no time of day.
void HVDBudgetEditQt::write_fields() {
    m_budget->set_name(nameField->get_text());
    // Unlike the start and the limit, the interval is written whether or not it was edited, so it
    // relies on the split and the join agreeing.
    m_budget->set_interval(HVDBudget::make_interval(intervalCombo->current_id().m_id, countBox->value()));
    const std::string start = startField->get_text();
    // The comparison is between texts: a blank field that was blank before leaves the start alone,
    // while clearing a date that was shown counts as a change and goes through the parser.
    if (start != m_shownStart) m_budget->set_start(HVDate::parse_expression(start));
    double limit = 0;
    if (money_changed(limitField, m_shownLimit, limit)) m_budget->set_limit(limit);
}

bool HVDBudgetEditQt::fields_readable() {
    const std::string start = startField->get_text();
    // A blank start is allowed and is tested first, so only a text that holds something has to
    // parse as a date.
    if (start.empty() || HVDate::parse_expression(start).is_valid()) return true;
    refuse("Please enter a valid start date.");
    return false;
}

// What was typed goes into the budget first: the dialog redraws from the
// budget when the picker closes.
void HVDBudgetEditQt::date_browse() {
    guard_slot(
        [this] {
            write_fields();
            // The picker opens on the date now typed in the field, and its choice comes back
            // through date_set.
            return HVDateTimeSelectQt::pick_date_text(this, &HVDBudgetEditQt::date_set, false,
                                                      HVDate::parse_expression(startField->get_text()), this);
        },
        HV_LOCATION);
}

void HVDBudgetEditQt::date_set(string text) {
    // The field is filled before apply runs, because write_fields takes the start from startField
    // and knows nothing of the picked text.
    startField->set_text(text, false, false);
    guard_slot([this] { return apply(false); }, HV_LOCATION);
}
