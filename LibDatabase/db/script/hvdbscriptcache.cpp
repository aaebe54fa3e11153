// The kept values of the expressions in a variable's text, evaluated again only
// where the text changed.
#include "LibDatabase/db/script/hvdbscriptcache.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibDatabase/db/script/hvscriptdepthguard.h"
#include "LibDatabase/db/script/hvscriptevaluator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// The marker of an expression; it ends at the ")" that closes its "(".
const char kExpressionStart[] = "$=(";
const std::string::size_type kExpressionStartLength = sizeof(kExpressionStart) - 1;

// The position after the ")" that closes the expression starting at start, or
// the end of the text when none closes it.
std::string::size_type expression_end(const std::string& text, std::string::size_type start) {
    int depth = 1;
    for (std::string::size_type pos = start + kExpressionStartLength; pos < text.size(); ++pos) {
        if (text[pos] == '(') ++depth;
        if (text[pos] == ')' && --depth == 0) return pos + 1;
    }
    return text.size();
}

// An expression of numbers and operators only (no name, so no call, no
// random number, no time, no loop) has one value for ever: each such text is
// evaluated once per run, however many variables hold it. Each character is
// looked up in a table: strchr on the list was most of this test's cost.
bool is_constant_expression(const std::string& expression) {
    static const std::array<bool, 256> kConstantChars = [] {
        std::array<bool, 256> chars{};
        for (const char* c = "0123456789 \t+-*/%().<>=!&|?:~^,"; *c != '\0'; ++c)
            chars[static_cast<unsigned char>(*c)] = true;
        return chars;
    }();
    if (expression.size() < kExpressionStartLength ||
        !std::equal(kExpressionStart, kExpressionStart + kExpressionStartLength, expression.begin()))
        return false;
    for (std::string::size_type pos = kExpressionStartLength; pos < expression.size(); ++pos)
        if (!kConstantChars[static_cast<unsigned char>(expression[pos])]) return false;
    return true;
}

struct ConstantValues {
    static const std::size_t kMost = 4096;
    std::mutex mutex;
    std::unordered_map<std::string, std::pair<bool, std::string>> values;
    // Counts the changes of the values, made under the mutex; starts above the
    // count of a value never taken.
    std::atomic<unsigned long long> changes{1};
};

ConstantValues& constant_values() {
    static ConstantValues values;
    return values;
}

HVScriptEvaluator::Outcome kept_outcome(bool evaluated) {
    return evaluated ? HVScriptEvaluator::Evaluated : HVScriptEvaluator::Threw;
}

// The engine's answer, taken from the values of constant expressions where it
// is one of them; a caller's kept value of the expression stands for them while
// they are unchanged, and is taken again from them otherwise. Only what the
// expression itself gives is kept: a value not computed in time is not.
HVScriptEvaluator::Outcome evaluate_expression(const std::string& expression, std::string& result,
                                               HVDBScriptCache::KnownValue* kept) {
    ConstantValues& known = constant_values();
    if (kept != nullptr && kept->changes == known.changes.load(std::memory_order_acquire) &&
        kept->expression == expression) {
        result = kept->result;
        return kept_outcome(kept->evaluated);
    }
    if (!is_constant_expression(expression)) return HVScriptEvaluator::evaluate_value(expression, result);
    const auto keep = [&](bool evaluated) {
        if (kept == nullptr) return;
        *kept = {expression, known.changes.load(std::memory_order_relaxed), evaluated, result};
    };
    {
        std::lock_guard<std::mutex> lock(known.mutex);
        const auto found = known.values.find(expression);
        if (found != known.values.end()) {
            result = found->second.second;
            keep(found->second.first);
            return kept_outcome(found->second.first);
        }
    }
    const HVScriptEvaluator::Outcome outcome = HVScriptEvaluator::evaluate_value(expression, result);
    if (outcome != HVScriptEvaluator::Evaluated && outcome != HVScriptEvaluator::Threw) return outcome;
    const bool evaluated = outcome == HVScriptEvaluator::Evaluated;
    std::lock_guard<std::mutex> lock(known.mutex);
    if (known.values.size() >= ConstantValues::kMost) known.values.clear();
    known.values[expression] = std::make_pair(evaluated, result);
    known.changes.fetch_add(1, std::memory_order_release);
    keep(evaluated);
    return outcome;
}

}  // namespace

HVDBScriptCache::Entry* HVDBScriptCache::EntryAllocator::allocate(std::size_t count) {
    return static_cast<Entry*>(hv_pool_of<Entry>().allocate(count * sizeof(Entry)));
}

void HVDBScriptCache::EntryAllocator::deallocate(Entry* entries, std::size_t count) {
    hv_pool_of<Entry>().release(entries, count * sizeof(Entry));
}

void* HVDBScriptCache::Entries::operator new(std::size_t size) {
    return hv_pool_of<Entries>().allocate(size);
}

void HVDBScriptCache::Entries::operator delete(void* block, std::size_t size) {
    hv_pool_of<Entries>().release(block, size);
}

bool HVDBScriptCache::Entry::operator==(const Entry& other) const {
    return m_expression == other.m_expression && m_result == other.m_result &&
           m_failed == other.m_failed;
}

HVDBScriptCache::HVDBScriptCache(const HVDBScriptCache& other) {
    *this = other;
}

HVDBScriptCache::~HVDBScriptCache() = default;

HVDBScriptCache& HVDBScriptCache::operator=(const HVDBScriptCache& other) {
    if (this == &other) return *this;
    if (other.size() == 0)
        clear();
    else if (m_cache)
        *m_cache = *other.m_cache;
    else
        m_cache.reset(new Entries(*other.m_cache));
    return *this;
}

bool HVDBScriptCache::operator==(const HVDBScriptCache& other) const {
    // No list and an empty one hold the same: no entry.
    if (size() == 0 || other.size() == 0) return size() == other.size();
    return *m_cache == *other.m_cache;
}

void HVDBScriptCache::clear() {
    if (m_cache) m_cache->clear();
}

int HVDBScriptCache::evaluate(std::string& out, const std::string& expression, int index) {
    if (index < 0) {
        out = expression;
        return HVErrC_okFailed;
    }
    const Entry& entry = entry_at(expression, static_cast<std::size_t>(index));
    out = entry.m_result;
    return entry.m_failed ? HVErrC_okFailed : HVErrC_ok;
}

const HVDBScriptCache::Entry& HVDBScriptCache::entry_at(const std::string& expression, std::size_t index,
                                                        KnownValue* known) {
    if (!m_cache) m_cache.reset(new Entries());
    if (m_cache->size() <= index) m_cache->resize(index + 1);
    Entry& entry = (*m_cache)[index];
    if (entry.m_expression != expression) {
        const HVScriptDepthGuard level;
        const HVScriptEvaluator::Outcome outcome =
            level.entered() ? evaluate_expression(expression, entry.m_result, known) : HVScriptEvaluator::NotRun;
        // Refused for the depth or the pass of this moment, not for its text:
        // the entry is left without an expression, so the next evaluation
        // tries again.
        entry.m_expression = outcome == HVScriptEvaluator::NotRun ? std::string() : expression;
        entry.m_failed = outcome != HVScriptEvaluator::Evaluated;
        if (entry.m_failed) entry.m_result = expression;
    }
    return entry;
}

int HVDBScriptCache::expand_expressions(std::string& text) {
    bool failed = false;
    std::string::size_type from = 0;
    for (int index = 0; index < kMaxExpressions; ++index) {
        const std::string::size_type start = text.find(kExpressionStart, from, kExpressionStartLength);
        if (start == std::string::npos) break;
        const std::string::size_type end = expression_end(text, start);
        // The value goes into the text straight from the entry.
        const Entry& entry = entry_at(text.substr(start, end - start), static_cast<std::size_t>(index));
        if (entry.m_failed) failed = true;
        text.replace(start, end - start, entry.m_result);
        from = start + entry.m_result.size();
    }
    return failed ? HVErrC_okNotFinished : HVErrC_okFinished;
}

bool HVDBScriptCache::is_one_expression(const std::string& text) {
    return text.compare(0, kExpressionStartLength, kExpressionStart) == 0 && expression_end(text, 0) == text.size();
}

const std::string& HVDBScriptCache::expand_one(const std::string& text, int& status, KnownValue* known) {
    const Entry& entry = entry_at(text, 0, known);
    status = entry.m_failed ? HVErrC_okNotFinished : HVErrC_okFinished;
    return entry.m_result;
}

std::ostream& HVDBScriptCache::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDBScriptCache", &out, indent);
    for (size_t i = 0; i < size(); ++i)
        dump.add("m_cache", (*m_cache)[i].m_expression + " = " + (*m_cache)[i].m_result, static_cast<int>(i));
    return out;
}
