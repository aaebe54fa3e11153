// The finance reports: the query of an account's or budget's figures over a
// report period, the period that suits the data, and the yearly and monthly
// summary page.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/finance/hvfinancequery.h"
#include "LibVezaz/vezaz/finance/hvfinancetext.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <algorithm>
#include <string>
#include <vector>

const std::string HVFinanceMgr::ReportAccounts = "Accounts";
const std::string HVFinanceMgr::ReportBudgets = "Budgets";
const std::string HVFinanceMgr::ReportTotal = "Total";
const std::string HVFinanceMgr::ReportExpensesOnly = "Expenses Only";
const std::string HVFinanceMgr::ReportIncomeOnly = "Income Only";

namespace {

// The names the date-expression parser reads whatever the user's month names.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The date's day, month and year as "15-December-2026", then the rest.
std::string fixed_date_text(const HVDate& date, const std::string& rest) {
    const int month = HVDateDetails::from_date(date, HVZoneKeep).m_month;
    const char* name = month >= 0 && month < 12 ? kMonthNames[month] : "";
    return date.format("%d-") + name + date.format("-%Y") + rest;
}

const char* const kYears = "years";
const char* const kMonths = "months";

// The middle of the week's last day by the locale's first day of the week:
// a clock change on the way cannot move it to another day.
HVDate last_day_of_week(const HVDate& date) {
    return date.start_of_week() + HVDuration::from_parts(6, 12 * 3600, 0);
}

// " +-3 years": count units back.
std::string back_term(const std::string& unit, int count) { return " +-" + std::to_string(count) + " " + unit; }

// The smallest count from 1 for which the base expression moved back by that
// many units lies before the first transaction. The search stops at the limit
// and at an expression that gives no date.
int units_back(const std::string& base, const std::string& unit, const HVDate& first, int limit) {
    int count = 1;
    for (; count < limit; ++count) {
        const HVDate date = HVDate::parse_expression(base + back_term(unit, count));
        if (!date.is_valid() || date < first) break;
    }
    return count;
}

// The columns of a report period: each division's title format, the range's
// date expressions and the division.
struct ReportRange {
    std::string title;
    std::string start;
    std::string end;
    std::string division;
};

ReportRange report_range(const std::string& period, const HVDate& first, const HVDate& now) {
    const HVDateDetails from = HVDateDetails::from_date(first, HVZoneKeep);
    const HVDateDetails to = HVDateDetails::from_date(now, HVZoneKeep);
    // Calendar years and months between the two, plus one: enough to reach back
    // past the first transaction from any base in this period.
    const int yearLimit = std::max(1, to.m_year - from.m_year + 1);
    const int monthLimit = std::max(1, (to.m_year - from.m_year) * 12 + to.m_month - from.m_month + 1);
    const std::string tomorrow = "now 12:00AM +1d";
    const int years = units_back(period == "Yearly by year" ? "1-Jan 12:00AM" : tomorrow, kYears, first, yearLimit);
    const int months =
        units_back(period == "Monthly by month" ? "12:00AM 1st" : tomorrow, kMonths, first, monthLimit);
    if (period == "Yearly by year")
        return {"%Y", "12:00AM 1-Jan " + back_term(kYears, years), "12:00AM 1-Jan +1 year", "1 year"};
    if (period == "Monthly to today") return {"%D", tomorrow + back_term(kMonths, months), "now 23:59:59", "1 month"};
    if (period == "Monthly by month")
        return {"%b-%Y", "12:00AM 1st " + back_term(kMonths, months), "12:00AM +1 Month 1st", "1 month"};
    // Whole weeks as the locale counts them, from the first transaction's to this one.
    if (period == "Weekly")
        return {"%D", fixed_date_text(first.start_of_week(), " 12:00AM"),
                fixed_date_text(last_day_of_week(now), " 23:59:59"), "1 week"};
    if (period == "Daily")
        return {"%D", fixed_date_text(first, " 12:00AM"), fixed_date_text(now, " 23:59:59"), "1 day"};
    return {"%D", tomorrow + " " + back_term(kYears, years), "now 23:59:59", "1 year"};
}

std::string value_key(const std::string& subject, const std::string& kind) {
    if (kind == HVFinanceMgr::ReportExpensesOnly) return subject + "Expense";
    if (kind == HVFinanceMgr::ReportIncomeOnly) return subject + "Income";
    return subject + "Total";
}

}  // namespace

std::string HVFinanceMgr::report_query_text(bool isAccount, int id, const std::string& kind,
                                            const std::string& period) const {
    const HVDateSlot span = transaction_span();
    if (!span.m_start.is_valid()) return std::string();
    const ReportRange range = report_range(period, span.m_start, HVDate::now());
    const std::string subject = isAccount ? "Account" : "Budget";
    const std::string container =
        id == m_vezaz->id() ? "DB" : (isAccount ? HVVezazTag_Account : HVVezazTag_Budget);
    const std::string indent = "       ";
    return "Field: Title=" + subject + ", Value=" + subject + "Name, From=" + container + ";\n" +
           "Field: Title=\"" + range.title + "\", " + indent + "Value=" + value_key(subject, kind) + ",\n" + indent +
           "From=" + container + ",\n" + indent + "RangeType=Date,\n" + indent + "RangeStart=\"" + range.start +
           "\",\n" + indent + "RangeEnd=\"" + range.end + "\",\n" + indent + "RangeDiv=\"" + range.division +
           "\";\n" + "Condition: ID=" + std::to_string(id) + ",\n" + indent + "From=" + container + ";\n";
}

int HVFinanceMgr::build_report_query(bool isAccount, int id, const std::string& kind, const std::string& period,
                                     HVQueryResult& result) {
    const std::string text = report_query_text(isAccount, id, kind, period);
    if (text.empty()) {
        result.clear();
        return HVErrC_ok;
    }
    HVFinanceQuery query;
    query.set_text(text);
    if (is_error(query.parse(false, nullptr))) return trace_error(HV_LOCATION);
    HVQueryResult filled;
    if (is_error(query.run(m_vezaz, filled))) return trace_error(HV_LOCATION);
    result.copy_from(filled);
    return HVErrC_ok;
}

std::string HVFinanceMgr::default_report_period() const {
    const HVDateSlot span = transaction_span();
    const int days = span.m_end.duration_since(span.m_start).days();
    if (days < 100) return "Daily";
    if (days < 1000) return "Weekly";
    return "Monthly to today";
}

// ---------------------------------------------------------------------------
// Summary page

namespace {

const int kSummaryPeriods = 7;
const int kLargestExpenses = 5;
const int kLargestIncomes = 3;

// A yearly or a monthly section: its heading, the unit and day that give the
// period j back from this one ("12:00AM +-j Year 1-Jan") and the start of the
// next, and the date formats.
struct SummaryKind {
    const char* heading;
    const char* unit;
    const char* firstDay;
    const char* nextFirstDay;
    const char* rowFormat;
    const char* largestExpenses;
    const char* largestIncome;
};

const SummaryKind kYearly = {"Yearly Summary", "Year", "1-Jan", "+1 Year 1-Jan", "%Y", "Largest expenses for %Y",
                             "Largest income for %Y"};
const SummaryKind kMonthly = {"Monthly Summary", "Months", "1st", "+1 Month 1st", "%b-%Y", "Largest expenses for %B",
                              "Largest income for %B"};

struct SummaryPeriod {
    HVDateSlot slot;
    double spent = 0;
    double income = 0;
};

// From the first day to the end of the last one, so that what happened
// during the last day counts too.
HVDateSlot summary_slot(const SummaryKind& kind, int back) {
    const std::string moved = "12:00AM" + back_term(kind.unit, back) + " ";
    const HVDate start = HVDate::parse_expression(moved + kind.firstDay);
    const HVDate lastDay = HVDate::parse_expression(moved + kind.nextFirstDay + " +-1 Day");
    return HVDateSlot::from_range(start, lastDay.end_of_day(), true);
}

void add_largest(HVMarkupPage& page, HVPtrArray<HVDTransaction>& largest, const std::string& heading, int rows) {
    if (largest.size() == 0) return;
    largest.sort(&HVDTransaction::compare_amount, 0, -1);
    page.add_text(" ");
    page.add(new HVMarkupParagraph(HVDate::now().format(heading), 3, 0));
    HVMarkupTable* table = new HVMarkupTable();
    table->set_header("Date", 0);
    table->set_header("Details", 1);
    table->set_header("Amount", 2);
    for (int row = 0; row < rows && row < largest.size(); ++row) {
        const HVDTransaction& t = *largest.at(row);
        table->set_cell(t.time().to_text("%D"), 0, row);
        table->set_cell(hv_finance_plain_text(t.details_text()), 1, row);
        table->set_cell(hv_finance_money(t.amount()), 2, row);
    }
    page.add(table);
}

void add_summary_section(HVMarkupPage& page, const SummaryKind& kind, const std::vector<HVDTransaction*>& transactions,
                         const HVDateSlot& span) {
    page.add(new HVMarkupParagraph(kind.heading, 2, 0));
    page.add_text(" ");
    std::vector<SummaryPeriod> periods(kSummaryPeriods);
    for (int j = 0; j < kSummaryPeriods; ++j) periods[j].slot = summary_slot(kind, j);
    HVPtrArray<HVDTransaction> expenses(false);
    HVPtrArray<HVDTransaction> incomes(false);
    for (HVDTransaction* t : transactions) {
        const int type = t->trans_type();
        if (type != HVDTransaction::Expense && type != HVDTransaction::Income) continue;
        for (int j = 0; j < kSummaryPeriods; ++j) {
            if (!periods[j].slot.contains(t->when())) continue;
            (type == HVDTransaction::Expense ? periods[j].spent : periods[j].income) += t->amount();
            if (j == 0) (type == HVDTransaction::Expense ? expenses : incomes).add(t);
        }
    }
    if (span.m_start.is_valid()) {
        HVMarkupTable* table = new HVMarkupTable();
        const char* headers[] = {"Time", "Spent", "Income", "Saved"};
        for (int c = 0; c < 4; ++c) table->set_header(headers[c], c);
        for (int j = 0; j < kSummaryPeriods; ++j) {
            const SummaryPeriod& p = periods[j];
            if (!(p.slot.m_end > span.m_start)) continue;
            table->set_cell(p.slot.m_end.format(kind.rowFormat), 0, j);
            table->set_cell(hv_finance_money(p.spent), 1, j);
            table->set_cell(hv_finance_money(p.income), 2, j);
            table->set_cell(hv_finance_money(p.income - p.spent), 3, j);
        }
        page.add(table);
    }
    add_largest(page, expenses, kind.largestExpenses, kLargestExpenses);
    add_largest(page, incomes, kind.largestIncome, kLargestIncomes);
}

}  // namespace

std::string HVFinanceMgr::summary_html(bool yearly, bool monthly) const {
    HVMarkupPage page(false);
    const std::vector<HVDTransaction*> transactions = live_transactions();
    const HVDateSlot span = transaction_span();
    if (yearly) add_summary_section(page, kYearly, transactions, span);
    if (monthly) add_summary_section(page, kMonthly, transactions, span);
    return HVHtmlRenderer::page_to_html(page);
}
