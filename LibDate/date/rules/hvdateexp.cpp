// Date expressions: the list of terms, their text, and their evaluation from a
// starting time within a cost bound.
#include "LibDate/date/rules/hvdateexp.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdateexpparser.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"

#include <ostream>
#include <utility>
#include <vector>

// Cost bound of one evaluation. Real expressions take a few hundred steps; a
// stored or typed text of nested groups and Fixed terms could otherwise
// multiply its passes level by level.
struct HVDateExp::Budget {
    static const long s_maxSteps = 100000;
    static const int s_maxDepth = 64;
    long steps = 0;
    int depth = 0;
    bool exhausted() const { return steps >= s_maxSteps; }
};

namespace {

// Two working values that no term can tell apart: a pass that leaves the value
// like this would repeat itself unchanged on every further pass.
bool same_state(const HVDateDetails& a, const HVDateDetails& b) {
    return a.m_year == b.m_year && a.m_weekYear == b.m_weekYear && a.m_dayYear == b.m_dayYear &&
           a.m_month == b.m_month && a.m_weekMonth == b.m_weekMonth &&
           a.m_dayMonth == b.m_dayMonth && a.m_dayWeek == b.m_dayWeek && a.m_hour == b.m_hour &&
           a.m_minute == b.m_minute && a.m_second == b.m_second && a.m_micro == b.m_micro &&
           a.m_timeZone == b.m_timeZone && a.m_isDST == b.m_isDST &&
           a.m_forceDST == b.m_forceDST;
}

HVDate as_date(const HVDateDetails& d) {
    return d.kept_date();
}

// Dates read from expression texts evaluate them here.
const HVDateExpressionReader s_replacedReader = set_date_expression_reader(&evaluate_date_expression);
}  // namespace

HVDateExp::HVDateExp() = default;

HVDateExp::HVDateExp(const HVDateExp& other) = default;

HVDateExp& HVDateExp::operator=(const HVDateExp& other) = default;

HVDateExp::~HVDateExp() = default;

void HVDateExp::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateExp", &out, indent);
    dump.add("m_relative", m_relative);
    for (int i = 0; i < size(); ++i) {
        dump.write_line("m_term", i);
        m_term[i].dump(out, indent + 1);
    }
}

bool HVDateExp::operator==(const HVDateExp& other) const {
    return m_term == other.m_term && m_relative == other.m_relative;
}

void HVDateExp::add_term(int type, int value, const std::string& tag) {
    m_term.emplace_back(type, value, tag);
    if (type == HVDateExpTerm::Relative) m_relative = tag;
}

void HVDateExp::append(const HVDateExp& other) {
    for (const HVDateExpTerm& term : other.m_term) add_term(term.m_type, term.m_value, term.m_tag);
}

void HVDateExp::clear() {
    m_term.clear();
    m_relative.clear();
    m_earliestChoice = false;
    m_strictDays = false;
}

void HVDateExp::add_time_terms(const HVDuration& timeOfDay) {
    const long long seconds = timeOfDay.whole_seconds();
    add_term(HVDateExpTerm::SetHour, static_cast<int>(seconds / 3600));
    add_term(HVDateExpTerm::SetMinute, static_cast<int>((seconds % 3600) / 60));
    add_term(HVDateExpTerm::SetSecond, static_cast<int>(seconds % 60));
}

std::string HVDateExp::to_text() const {
    std::string text;
    for (int i = 0; i < size(); ++i) {
        int previous = i > 0 ? m_term[i - 1].m_type : HVDateExpTerm::NoTerm;
        int next = i + 1 < size() ? m_term[i + 1].m_type : HVDateExpTerm::NoTerm;
        text += m_term[i].to_text(previous, next);
    }
    return text;
}

HVDate& HVDateExp::evaluate(HVDate& result, const HVDate& base, HVRepeatConfig* config) const {
    HVDateDetails from;
    if (base.is_valid())
        from.set_from_date(base, HVZoneKeep);
    else
        from.set_from_date(HVDate::now(), HVZoneDefault);
    return evaluate_range(result, from, config, 0, size());
}

HVDate& HVDateExp::evaluate_range(HVDate& result, const HVDateDetails& from,
                                  HVRepeatConfig* config, int first, int end) const {
    Budget budget;
    return evaluate_range(result, from, config, first, end, budget);
}

// A pass that ends early on a Fixed term (or a missing day) is run again from
// where it left the date, as long as the date moved past the start. Passes that
// run out still looking for a day the periods lack find no occurrence.
HVDate& HVDateExp::evaluate_range(HVDate& result, const HVDateDetails& from,
                                  HVRepeatConfig* config, int first, int end,
                                  Budget& budget) const {
    if (first < 0) first = 0;
    if (end > size()) end = size();
    HVDateDetails d(from);
    // The start is only compared with when a pass ends early, which few do: it is
    // converted then.
    HVDate start;
    bool startKnown = false;
    for (int passes = 1;; ++passes) {
        HVDateDetails before(d);
        bool missingDay = false;
        int status = run_pass(d, config, first, end, budget, missingDay);
        if (is_error(status)) return result = HVDate::end_of_time();
        result = as_date(d);
        if (status == HVErrC_ok) return result;
        if (!startKnown) {
            start = as_date(from);
            startKnown = true;
        }
        if (!(start < result) || same_state(before, d)) return result;
        if (passes >= s_maxPasses || budget.exhausted()) return missingDay ? result = HVDate::end_of_time() : result;
    }
}

int HVDateExp::run_pass(HVDateDetails& d, HVRepeatConfig* config, int first, int end,
                        Budget& budget, bool& missingDay) const {
    for (int i = first; i < end;) {
        if (budget.exhausted()) return HVErrC_okNotFinished;
        const HVDateExpTerm& term = m_term[i++];
        if (term.m_type == HVDateExpTerm::ChoiceOpen) {
            i = choose_alternative(d, config, i, end, budget);
            continue;
        }
        if (m_strictDays && term.names_missing_day(d)) {
            missingDay = true;
            return HVErrC_okNotFinished;
        }
        int status = term.apply(d, config, &budget.steps);
        if (status != HVErrC_ok) return status;
    }
    return HVErrC_ok;
}

// The group starts at index open (after its ChoiceOpen). The first alternative
// whose result is later than the current date wins (the earliest such one under
// set_earliest_choice); none leaves d unchanged.
// Returns the index of the group's ChoiceClose (applied as a no-op), or end.
int HVDateExp::choose_alternative(HVDateDetails& d, HVRepeatConfig* config, int open, int end,
                                  Budget& budget) const {
    // Groups are small: their bounds are kept on the stack unless there are many.
    std::pair<int, int> fewAlternatives[16];
    std::vector<std::pair<int, int>> manyAlternatives;
    int count = 0;
    auto add_alternative = [&](int first, int last) {
        if (count < 16) fewAlternatives[count] = {first, last};
        if (count == 16) manyAlternatives.assign(fewAlternatives, fewAlternatives + 16);
        if (count >= 16) manyAlternatives.emplace_back(first, last);
        ++count;
    };
    int begin = open;
    int i = open;
    int depth = 0;
    for (; i < end; ++i) {
        int type = m_term[i].m_type;
        if (type == HVDateExpTerm::ChoiceOpen) {
            ++depth;
        } else if (type == HVDateExpTerm::ChoiceClose && depth > 0) {
            --depth;
        } else if (depth == 0 && (type == HVDateExpTerm::ChoiceOr || type == HVDateExpTerm::ChoiceClose)) {
            if (i > begin) add_alternative(begin, i);
            begin = i + 1;
            if (type == HVDateExpTerm::ChoiceClose) break;
        }
    }
    budget.steps += i - open;
    if (i == end && begin < end) add_alternative(begin, end);
    const std::pair<int, int>* alternatives = count <= 16 ? fewAlternatives : manyAlternatives.data();
    if (budget.depth >= Budget::s_maxDepth) return i;

    const HVDate current = as_date(d);
    HVDate earliest;
    bool moved = false;
    ++budget.depth;
    for (int a = 0; a < count; ++a) {
        const std::pair<int, int>& range = alternatives[a];
        HVDate candidate;
        evaluate_range(candidate, d, config, range.first, range.second, budget);
        if (candidate > current && (!moved || candidate < earliest)) {
            earliest = candidate;
            moved = true;
            if (!m_earliestChoice) break;
        }
    }
    --budget.depth;
    if (moved) d.set_from_date(earliest, HVZoneKeep);
    return i;
}

HVDate evaluate_date_expression(const std::string& text, HVRepeatConfig* config,
                                const HVDate* base) {
    HVDate result;
    parse_date_expression(text).evaluate(result, base ? *base : HVDate::end_of_time(), config);
    return result;
}
