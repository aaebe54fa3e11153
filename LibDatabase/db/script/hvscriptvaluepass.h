#ifndef HVSCRIPTVALUEPASS_H
#define HVSCRIPTVALUEPASS_H

#include <set>
#include <string>

// One load, or one pass of evaluations over records: the value expressions
// evaluated while it lasts share one time budget, so that no file, whatever
// its values hold, keeps the program from going on. An expression that ran
// out of time is not run again in the pass, and once the budget is used none
// runs at all. A pass of another file than the last (or of no known file,
// or a load) has its first expression run in a fresh engine: no file's
// expressions see what another's left behind. At its end the user is told
// which records' values were not computed. Passes nest; only the outermost on a thread counts, and the
// evaluations of other threads are outside it.
class HVScriptValuePass {
public:
    static constexpr int kDefaultBudgetMs = 10000;
    // The most records the message names one by one.
    static constexpr int kMostNamed = 20;

    // The file (a database) whose records the pass evaluates; null for a
    // load, whose file is new, and when none is known.
    explicit HVScriptValuePass(const void* file);
    ~HVScriptValuePass();

    // The outermost pass under way on the calling thread, or null.
    static HVScriptValuePass* current();
    static int budget_ms();
    // Tests shorten the budget; a negative value restores the default.
    static void set_budget_ms(int budgetMs);

    // What is left of the budget, and the time an evaluation took of it.
    long long left_ms() const;
    void spend(long long ms);
    bool ran_out_before(const std::string& expression) const;
    // An expression's value was not computed: it ran out of time (and is not
    // run again), or it was not run.
    void fell_short(const std::string& expression, bool ranOut);
    // Counts the values not computed so far.
    unsigned long long shortfalls() const;
    // One of the record's values was not computed.
    void not_computed(int recordId);

    HVScriptValuePass(const HVScriptValuePass&) = delete;
    HVScriptValuePass& operator=(const HVScriptValuePass&) = delete;

private:
    void tell_user() const;

    bool m_outermost;
    int m_budgetMs;
    long long m_spentMs;
    unsigned long long m_shortfalls;
    std::set<std::string> m_ranOut;
    std::set<int> m_records;
};

#endif
