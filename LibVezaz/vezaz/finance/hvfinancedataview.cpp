// The finance views as HTML: the account and budget summaries at the top of
// their windows and the details table of one transaction.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/finance/hvfinancetext.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A label and its value, one line of a view.
using ViewLine = std::pair<std::string, std::string>;

// Adds a line of label and value as the next row of a two-column table.
void add_row(HVMarkupTable& table, const ViewLine& line) {
    // Taken once before either cell is set, so label and value share a row even if the first
    // set_cell makes the table grow.
    const int row = table.row_count();
    table.set_cell(hv_finance_plain_text(line.first), 0, row);
    table.set_cell(hv_finance_plain_text(line.second), 1, row);
}

// The summary of a named record: narrow, the name above a column of label and
// value rows; wide, one header row of the name and a cell per line.
HVMarkupTable* summary_table(const std::string& name, const std::vector<ViewLine>& lines, bool narrow) {
    // Returned as a bare pointer that nothing here deletes; both callers pass it straight to
    // page.add.
    HVMarkupTable* table = new HVMarkupTable();
    const std::string title = hv_finance_plain_text(name);
    if (narrow) {
        // The title goes over column 1, the column of values, while the labels in column 0 have no
        // header.
        table->set_header(title, 1);
        for (const ViewLine& line : lines) add_row(*table, line);
        return table;
    }
    // The name takes header cell 0 and line i takes cell i + 1, so Balance and Cleared fill cells
    // 1 and 2. Each of these cells holds label and value joined by a line break, and the table
    // gets no body rows.
    table->set_header(title, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        table->set_header(hv_finance_plain_text(lines[i].first + "\n" + lines[i].second), static_cast<int>(i) + 1);
    return table;
}

std::string html_of(const HVMarkupPage& page) { return HVHtmlRenderer::page_to_html(page); }

std::string empty_page() { return html_of(HVMarkupPage(false)); }

// A NaN counts as different, from zero too.
bool differs(double a, double b) { return !(a == b); }

void update_balances(HVVezaz* vezaz) {
    // A failed update has reported itself; the view shows the balances as they stand.
    vezaz->update(0);
}

std::string interval_text(const HVDateSlot& interval) {
    return interval.m_start.format("%D") + " to " + interval.m_end.format("%D");
}

}  // namespace

std::string HVFinanceData::account_summary_markup(HVVezaz* vezaz, int accountId, bool narrow) {
    // The record is found before the update and read after it, so an update must leave the account
    // record in place.
    const HVDAccount* account = vezaz != nullptr ? vezaz->finance_mgr()->find_account(accountId) : nullptr;
    if (account == nullptr) return empty_page();
    // Has to run before the lines are built, as they copy the balance figures into text.
    update_balances(vezaz);
    std::vector<ViewLine> lines = {{"Balance", hv_finance_money(account->balance())},
                                   {"Cleared", hv_finance_money(account->cleared())}};
    // The comparison is exact: an upcoming amount of 0 leaves the line out, while a very small one
    // or a NaN shows it.
    if (differs(account->upcoming(), 0)) lines.emplace_back("Upcoming", hv_finance_money(account->upcoming()));
    HVMarkupPage page(false);
    page.add(summary_table(account->name(), lines, narrow));
    if (account->below_limit())
        page.add(new HVMarkupParagraph("The account balance is below the limit of " +
                                           hv_finance_money(account->limit()) + ". Edit account to set limit.",
                                       0, 0));
    return html_of(page);
}

std::string HVFinanceData::budget_summary_markup(HVVezaz* vezaz, int budgetId, bool narrow) {
    const HVDBudget* budget = vezaz != nullptr ? vezaz->finance_mgr()->find_budget(budgetId) : nullptr;
    if (budget == nullptr) return empty_page();
    // Kept as a string of its own, because budget_breakdown hands out a reference to the stored
    // setting and the update runs in between.
    const std::string breakdownName = vezaz->finance_mgr()->budget_breakdown();
    update_balances(vezaz);
    std::vector<ViewLine> lines = {{"Balance", hv_finance_money(budget->balance())}};
    // With a balance of 120 and a breakdown of 120 only Balance is shown; with a breakdown of 45 a
    // second line follows, labelled with the breakdown setting, such as "Monthly to today".
    if (differs(budget->breakdown(), budget->balance()))
        lines.emplace_back(breakdownName, hv_finance_money(budget->breakdown()));
    lines.emplace_back("Cleared", hv_finance_money(budget->cleared()));
    if (differs(budget->upcoming(), 0)) lines.emplace_back("Upcoming", hv_finance_money(budget->upcoming()));
    if (budget->has_interval()) {
        lines.emplace_back("Budget",
                           hv_finance_money(budget->this_balance()) + " Limit " + hv_finance_money(budget->limit()));
        lines.emplace_back("Interval", interval_text(budget->this_interval()));
    }
    HVMarkupPage page(false);
    page.add(summary_table(budget->name(), lines, narrow));
    return html_of(page);
}

namespace {

// The rows of one transaction's details that hold a value.
std::vector<ViewLine> detail_lines(HVVezaz* vezaz, HVDTransaction& t, int& repeatOfRow, int& repeatOfId) {
    // The caller has already checked vezaz for null. The two output arguments are written only
    // when a source transaction is found, so they must come in with their "none" values.
    HVFinanceMgr& mgr = *vezaz->finance_mgr();
    std::vector<ViewLine> lines;
    // The value is an argument and is built even when present is false: to_text runs for an
    // invalid time, and side_label for an id below 0. An expression passed here must cope with the
    // absent case.
    const auto add_if = [&lines](bool present, const char* label, const std::string& value) {
        if (present) lines.emplace_back(label, value);
    };
    add_if(!t.display_name().empty(), "Description", t.display_name());
    add_if(!t.organisation().empty(), "Organisation", t.organisation());
    add_if(t.time().is_valid(), "Time", t.time().to_text("%C"));
    const HVDateRepeat& rule = t.repeat();
    const std::string description = rule.description(&t);
    add_if(!description.empty(), "Repeat", description);
    add_if(rule.is_repeating() && rule.begin().is_valid(), "From", rule.begin().format("%C"));
    add_if(rule.is_repeating() && rule.end().is_valid(), "Until", rule.end().format("%C"));
    // find_transaction gives live transactions only, so a link to a record in state 'D' shows no
    // line.
    const HVDTransaction* source = t.linked_repeat() >= 0 ? mgr.find_transaction(t.linked_repeat()) : nullptr;
    if (source != nullptr) {
        // The size before the line is added is its row number, as each line becomes one row. With
        // Description and Time ahead of it the row is 2, and the caller puts the link on the value
        // cell of row 2.
        repeatOfRow = static_cast<int>(lines.size());
        repeatOfId = source->id();
        lines.emplace_back("Repeat Of", source->display_name());
    }
    // Added without a condition, so the details of a found transaction have at least this row,
    // even when the amount is 0.
    lines.emplace_back("Amount", hv_finance_money(t.amount()));
    const std::pair<const char*, int> sides[] = {{"From Account", t.from_account()},
                                                 {"To Account", t.to_account()},
                                                 {"From Budget", t.from_budget()},
                                                 {"To Budget", t.to_budget()}};
    for (const auto& side : sides)
        add_if(side.second >= 0, side.first, HVFinanceData::side_label(vezaz, side.second, t.state_for(side.second)));
    add_if(!t.text().empty(), "Notes", t.text());
    return lines;
}

}  // namespace

std::string HVFinanceData::transaction_details_markup(HVVezaz* vezaz, int transactionId) {
    // Unlike the summaries, this does not update the balances first: the lines are built from the
    // transaction's own fields and from names, not from balances.
    HVDTransaction* t = vezaz != nullptr ? vezaz->finance_mgr()->find_transaction(transactionId) : nullptr;
    if (t == nullptr) return empty_page();
    // -1 means no "Repeat Of" row, and no link is then set.
    int repeatOfRow = -1;
    int repeatOfId = -1;
    const std::vector<ViewLine> lines = detail_lines(vezaz, *t, repeatOfRow, repeatOfId);
    HVMarkupTable* table = new HVMarkupTable();
    // The rows must go in in the order of the lines, and before the link is set, because
    // repeatOfRow is an index into the lines that is used as a table row.
    for (const ViewLine& line : lines) add_row(*table, line);
    // The link target is the record's id alone, never a stored text.
    if (repeatOfRow >= 0) table->cell(1, repeatOfRow)->m_paragraph.set_link(std::to_string(repeatOfId));
    HVMarkupPage page(false);
    page.add(table);
    return html_of(page);
}
