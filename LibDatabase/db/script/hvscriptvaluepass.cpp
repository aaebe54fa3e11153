// The shared time budget of the value expressions of one load or pass, and
// telling the user what fell short.
#include "LibDatabase/db/script/hvscriptvaluepass.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/textstr/formattext.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/script/hvscriptevaluator.h"
#include "LibDate/date/hvdate.h"

#include <atomic>
#include <iostream>

namespace {
thread_local HVScriptValuePass* t_pass = nullptr;

std::atomic<int>& budget() {
    static std::atomic<int> ms{HVScriptValuePass::kDefaultBudgetMs};
    return ms;
}

// A warning is shown as an error of the operation is, but the load goes on
// and the details of its own outcome stay as they are.
const int kWarning = 2;
const int kNeverQuit = 5;
// The user reads the same words as the log.
const int kBothTexts = 2;
}  // namespace

HVScriptValuePass::HVScriptValuePass(const void* file)
    : m_outermost(t_pass == nullptr), m_budgetMs(budget_ms()), m_spentMs(0), m_shortfalls(0) {
    if (!m_outermost) return;
    t_pass = this;
    HVScriptEvaluator::begin_file(file);
}

HVScriptValuePass::~HVScriptValuePass() {
    if (!m_outermost) return;
    t_pass = nullptr;
    if (!m_records.empty()) tell_user();
}

HVScriptValuePass* HVScriptValuePass::current() {
    return t_pass;
}

int HVScriptValuePass::budget_ms() {
    return budget().load();
}

void HVScriptValuePass::set_budget_ms(int budgetMs) {
    budget().store(budgetMs < 0 ? kDefaultBudgetMs : budgetMs);
}

long long HVScriptValuePass::left_ms() const {
    return m_budgetMs - m_spentMs;
}

void HVScriptValuePass::spend(long long ms) {
    m_spentMs += ms;
}

bool HVScriptValuePass::ran_out_before(const std::string& expression) const {
    return m_ranOut.count(expression) != 0;
}

void HVScriptValuePass::fell_short(const std::string& expression, bool ranOut) {
    ++m_shortfalls;
    if (ranOut) m_ranOut.insert(expression);
}

unsigned long long HVScriptValuePass::shortfalls() const {
    return m_shortfalls;
}

void HVScriptValuePass::not_computed(int recordId) {
    m_records.insert(recordId);
}

void HVScriptValuePass::tell_user() const {
    std::string named;
    int count = 0;
    for (const int id : m_records) {
        if (count++ == kMostNamed) break;
        if (!named.empty()) named += ", ";
        named += std::to_string(id);
    }
    const int more = static_cast<int>(m_records.size()) - kMostNamed;
    if (more > 0) named += " and " + std::to_string(more) + " more";
    std::string message;
    format_text(message, "The values of %d records were not computed: an expression took longer than allowed. "
                         "Records: %s.",
                static_cast<int>(m_records.size()), named.c_str());
    HVErrDetails detail;
    HVError::instance()->fill_detail(detail, HVErrC_ValuesNotComputed, kWarning, message, kBothTexts, HVDate(),
                                     HV_LOCATION);
    if (const HVErrorPresenter presenter = error_presenter())
        presenter(detail, kNeverQuit);
    else
        write_error_detail(std::cerr, detail);
}
