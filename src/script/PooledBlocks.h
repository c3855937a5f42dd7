// Per-thread free lists of fixed-size blocks for the objects a script makes and drops by the thousand (records,
// lambdas and the delegates they convert to): a block is reused instead of going back to the heap. A block freed
// on another thread joins that thread's list; each list is drained when its thread ends, and blocks freed after
// that go straight back to the heap.
#pragma once

#include <cstddef>
#include <new>

namespace script {

namespace detail {
// Plain storage with no destructor, so a block freed during the thread's exit still finds it usable.
struct BlockList {
  void* head = nullptr;
  bool closed = false;
};
struct BlockListDrain {
  BlockList& list;
  ~BlockListDrain() {
    while (void* block = list.head) {
      list.head = *static_cast<void**>(block);
      ::operator delete(block);
    }
    list.closed = true;
  }
};
}  // namespace detail

// Blocks of `Size` bytes; a class pools its instances with `static void* operator new(size_t size)` returning
// Take(size) and `static void operator delete(void* p)` calling Give(p, ...). Sizes other than `Size` (a derived
// class) use the heap.
template <size_t Size>
class PooledBlocks {
  static_assert(Size >= sizeof(void*));

 public:
  static void* Take(size_t size) {
    detail::BlockList& list = list_;
    if (size == Size && list.head) [[likely]] {
      void* block = list.head;
      list.head = *static_cast<void**>(block);
      return block;
    }
    return ::operator new(size < sizeof(void*) ? sizeof(void*) : size);
  }
  static void Give(void* block, size_t size) noexcept {
    if (!block) return;
    detail::BlockList& list = list_;
    if (size != Size || list.closed) [[unlikely]] {
      ::operator delete(block);
      return;
    }
    thread_local detail::BlockListDrain drain{list_};  // made on the first block kept: it runs at thread exit
    (void)drain;
    *static_cast<void**>(block) = list.head;
    list.head = block;
  }

 private:
  static inline thread_local detail::BlockList list_{};
};

}  // namespace script
