// The native stack of script calls: each thread's own stack measured once, and a large stack per thread that the
// outermost script call switches to when the thread's own is small.
#include "script/NativeStack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

// The address sanitizer follows a switch of stacks only when told: each switch below is announced to it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QO_ANNOUNCE_ADDRESS_FIBERS 1
#endif

namespace script {

namespace {

// Left below the last script call for the native code it runs (conversions, the host's functions, the dump).
constexpr size_t kReserve = size_t{256} << 10;
// The script stack's size: address space only, its pages are taken as a deep recursion reaches them. A script
// call on the tree takes about 800 bytes of it (more for bodies with deep expressions), so this holds recursions
// of some 80,000 calls, while a runaway recursion fails before it takes much memory; register code calling
// register code takes none (its frames live in the dispatch loop).
constexpr size_t kScriptStackSize = size_t{64} << 20;
// A thread whose own stack has this much left runs scripts on it.
constexpr size_t kDeepEnough = size_t{32} << 20;
// The pages at the top of the script stack that stay taken between runs; deeper ones are given back.
constexpr size_t kKeptTop = size_t{1} << 20;

// This thread's own stack: its lowest address and the address past its top.
thread_local const char* threadStackLow = nullptr;
thread_local const char* threadStackHigh = nullptr;

struct ScriptStack {
  char* base = nullptr;  // the lowest address, a guard page
  size_t size = 0;
  size_t page = 0;
  bool active = false;
  ScriptStack() = default;
  ScriptStack(const ScriptStack&) = delete;
  ScriptStack& operator=(const ScriptStack&) = delete;
  ~ScriptStack() {
    if (base) munmap(base, size);
  }
  bool Make() {
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* memory = mmap(nullptr, kScriptStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return false;
    base = static_cast<char*>(memory);
    size = kScriptStackSize;
    mprotect(base, page, PROT_NONE);  // running past the guard is a fault, never a write into other memory
    return true;
  }
  // Gives back the pages below the kept top when the run went that deep.
  void Trim() {
    char* keptFrom = base + size - kKeptTop;
    unsigned char resident = 0;
    if (mincore(keptFrom - page, page, &resident) == 0 && (resident & 1))
      madvise(base + page, static_cast<size_t>(keptFrom - (base + page)), MADV_DONTNEED);
  }
};
thread_local ScriptStack scriptStack;

struct Job {
  void (*run)(void*);
  void* argument;
  std::exception_ptr error;
  ucontext_t caller;
  // What the address sanitizer needs to switch back: the caller's stack.
  void* fakeStack = nullptr;
  const void* callerBottom = nullptr;
  size_t callerSize = 0;
};
thread_local Job* runningJob = nullptr;

void Trampoline() {
  Job* job = runningJob;
#ifdef QO_ANNOUNCE_ADDRESS_FIBERS
  __sanitizer_finish_switch_fiber(nullptr, &job->callerBottom, &job->callerSize);
#endif
  try {
    job->run(job->argument);
  } catch (...) {
    job->error = std::current_exception();
  }
  // Back to the caller's stack when this returns (the context's link).
#ifdef QO_ANNOUNCE_ADDRESS_FIBERS
  __sanitizer_start_switch_fiber(nullptr, job->callerBottom, job->callerSize);
#endif
}

}  // namespace

void native_stack::Measure() {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  pthread_attr_t attributes;
  void* address = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstack(&attributes, &address, &size);
    pthread_attr_destroy(&attributes);
  }
  // A stack that cannot be found is taken to have a megabyte left.
  bool found = address && static_cast<const char*>(address) < here && here < static_cast<const char*>(address) + size;
  threadStackLow = found ? static_cast<const char*>(address) : here - (size_t{1} << 20);
  threadStackHigh = found ? static_cast<const char*>(address) + size : here + 1;
  // A thread with a small stack keeps a quarter of it.
  limit = threadStackLow + std::min(kReserve, static_cast<size_t>(here - threadStackLow) / 4);
}

bool NeedsScriptStack() {
  if (scriptStack.active) return false;
  if (!native_stack::limit) native_stack::Measure();
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  // Running on a stack that is not the thread's own (one the host switched to): its size is unknown.
  if (here < threadStackLow || here >= threadStackHigh) return true;
  return static_cast<size_t>(here - threadStackLow) < kDeepEnough;
}

void RunOnScriptStack(void (*run)(void*), void* argument) {
  ScriptStack& stack = scriptStack;
  if (stack.active || (!stack.base && !stack.Make())) return run(argument);  // in place, guarded as ever
  Job job{run, argument, nullptr, {}};
  ucontext_t context;
  getcontext(&context);
  context.uc_stack.ss_sp = stack.base;
  context.uc_stack.ss_size = stack.size;
  context.uc_link = &job.caller;
  makecontext(&context, Trampoline, 0);
  Job* outerJob = runningJob;
  const char* outerLimit = native_stack::limit;
  runningJob = &job;
  native_stack::limit = stack.base + stack.page + kReserve;
  stack.active = true;
#ifdef QO_ANNOUNCE_ADDRESS_FIBERS
  __sanitizer_start_switch_fiber(&job.fakeStack, stack.base, stack.size);
#endif
  swapcontext(&job.caller, &context);
#ifdef QO_ANNOUNCE_ADDRESS_FIBERS
  __sanitizer_finish_switch_fiber(job.fakeStack, nullptr, nullptr);
#endif
  stack.active = false;
  native_stack::limit = outerLimit;
  runningJob = outerJob;
  stack.Trim();
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace script
