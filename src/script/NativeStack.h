// The native stack script calls run on: a guard from the stack actually left, and a large stack of its own for
// the outermost script call of a thread whose stack is small, so that scripts recurse deeply without a fixed cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace script {

namespace native_stack {
// The lowest address a script call may start below, for this thread's current stack (null until measured).
inline thread_local const char* limit = nullptr;
// Finds this thread's stack and sets `limit` from it.
void Measure();
}  // namespace native_stack

// Whether a script call starting here would leave too little native stack for itself and the native code it
// calls: the guard against exhausting the stack, on every thread.
[[gnu::always_inline]] inline bool NativeStackLow() {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (!native_stack::limit) [[unlikely]]
    native_stack::Measure();
  return here < native_stack::limit;
}

// Whether the thread runs on a stack too small for deep script recursion and not already on a script stack.
bool NeedsScriptStack();

// Runs `run(argument)` on this thread's script stack (made on first use), rethrowing here what it throws.
void RunOnScriptStack(void (*run)(void*), void* argument);

// Runs `call` on the script stack when the thread's own stack is small, else in place; gives its result.
template <typename F>
auto WithScriptStack(F&& call) -> decltype(call()) {
  if (!NeedsScriptStack()) return call();
  using Result = decltype(call());
  struct Job {
    F* call;
    Result result{};
  } job{&call};
  RunOnScriptStack(
      [](void* argument) {
        auto* j = static_cast<Job*>(argument);
        j->result = (*j->call)();
      },
      &job);
  return std::move(job.result);
}

}  // namespace script
