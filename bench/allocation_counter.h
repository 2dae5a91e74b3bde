// AllocationCounter: counts the heap allocations one thread makes while it is counting, through a
// replaced global operator new. Include this header in exactly one source file of a program (a
// benchmark, or a test that pins an allocation-free path): it defines the replacement operators,
// which a program may define only once, and the game's own libraries stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tc::bench {

struct AllocationTally {
  std::int64_t count = 0;
  std::int64_t bytes = 0;
  // Of `count`, those made while the thread was inside a library call (see InsideLibrary).
  std::int64_t libraryCount = 0;
};

namespace detail {
// Per thread, so what the GL driver's own threads allocate never counts against a frame.
inline thread_local bool counting = false;
inline thread_local AllocationTally tally;
inline thread_local bool insideLibrary = false;

inline void* Allocate(std::size_t size, std::size_t alignment) {
  if (counting) {
    ++tally.count;
    tally.bytes += static_cast<std::int64_t>(size);
    if (insideLibrary) ++tally.libraryCount;
  }
  if (size == 0) size = 1;
  void* memory = alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__
                     ? std::malloc(size)
                     : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return memory;
}
}  // namespace detail

// Marks this thread as inside (or out of) a third-party library's call, whose allocations are
// then tallied apart as well: it fits as a polygon library's call observer.
inline void InsideLibrary(bool inside) { detail::insideLibrary = inside; }

// Counts this thread's allocations from construction until Stop (or destruction).
class AllocationCounter {
 public:
  AllocationCounter() { Resume(); }
  ~AllocationCounter() { Pause(); }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Frames that are not to count (the warm-up, the end of the level) run between these two.
  void Pause() {
    if (!_running) return;
    _counted.count += detail::tally.count - _startedAt.count;
    _counted.bytes += detail::tally.bytes - _startedAt.bytes;
    _counted.libraryCount += detail::tally.libraryCount - _startedAt.libraryCount;
    detail::counting = _wasCounting;
    _running = false;
  }
  void Resume() {
    if (_running) return;
    _wasCounting = detail::counting;
    detail::counting = true;
    _startedAt = detail::tally;
    _running = true;
  }
  AllocationTally Counted() const {
    AllocationTally counted = _counted;
    if (_running) {
      counted.count += detail::tally.count - _startedAt.count;
      counted.bytes += detail::tally.bytes - _startedAt.bytes;
      counted.libraryCount += detail::tally.libraryCount - _startedAt.libraryCount;
    }
    return counted;
  }

 private:
  AllocationTally _counted;
  AllocationTally _startedAt;
  bool _wasCounting = false;
  bool _running = false;
};

}  // namespace tc::bench

void* operator new(std::size_t size) {
  if (void* memory = tc::bench::detail::Allocate(size, 0)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return tc::bench::detail::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return tc::bench::detail::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* memory = tc::bench::detail::Allocate(size, static_cast<std::size_t>(alignment))) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
// The replacement new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
