#ifndef HVSCRIPTEVALUATOR_H
#define HVSCRIPTEVALUATOR_H

#include <string>

// Evaluates value expressions in a bare engine kept between expressions
// (HVScriptBareEngine), in a process of its own that is stopped when an
// expression takes longer than the time limit. Within a value pass
// (HVScriptValuePass) the pass's budget bounds the wait as well, and an
// expression the pass saw run out, or any once the budget is used, is not
// run. Callers on any thread wait their turn.
namespace HVScriptEvaluator {

enum Outcome {
    Evaluated,
    // A script error: the expression's own failing, shown as its text.
    Threw,
    // Stopped for running over the limit or the pass's budget.
    RanOut,
    // Not run: the pass has seen it run out, or has used its budget.
    NotRun,
};

Outcome evaluate_value(const std::string& expression, std::string& result);
// The string form of the expression's value; false when it does not evaluate.
bool evaluate(const std::string& expression, std::string& result);
// The expressions that follow are those of the file (a database; null when
// none is known): the next one runs in a new engine unless the last
// expressions were the same file's.
void begin_file(const void* file);
// The expressions handed to an engine since the program started.
long long runs();

}  // namespace HVScriptEvaluator

#endif
