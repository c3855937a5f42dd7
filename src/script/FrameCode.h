// Function bodies compiled to slot code: parameters and locals in numbered slots fixed when the body is first
// called, values passed without records or contexts, calls to compiled functions made directly.
#pragma once

#include <vector>

#include "script/Interfaces.h"
#include "script/SType.h"

namespace script {

// The slot code of a function of `type` that runs with `type` as its class; made on the first call, shared by
// every later one. Null when the body uses what only the tree runs (try, foreach, lambdas and out arguments on
// locals, `var` locals, a variable defined twice): the tree then runs it, with the same results.
const FrameCode* CompiledBody(SType& type, const SType::Function& function);

// Whether bodies run as slot code (on by default). Off, CompiledBody gives null and every body runs on the tree:
// for the tests that compare the two evaluators on whole programs, and for measuring the tree.
void SetCompiledBodies(bool on);
bool CompiledBodiesOn();

// Runs the code as SType::Invoke runs a body, after its argument count, stop and depth checks; `caller` is the
// calling context (conversions of arguments, and the dump of a failure).
ValuePtr RunFrameCode(const FrameCode& code, QXqo_Content& caller, SInstance* self,
                      const std::vector<ValuePtr>& params);

}  // namespace script
