#ifndef HVSCRIPTEVALUATOR_H
#define HVSCRIPTEVALUATOR_H

#include <string>

// Evaluates value expressions on one thread of its own, in a bare engine kept
// between expressions (HVScriptBareEngine). The thread's own events are the
// only ones the time limit lets through, so no window or timer of the program
// runs in the middle of an expression. Callers on any thread wait their turn.
namespace HVScriptEvaluator {

// The string form of the expression's value; false when it does not evaluate.
bool evaluate(const std::string& expression, std::string& result);

}  // namespace HVScriptEvaluator

#endif
