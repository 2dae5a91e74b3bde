// Counts every heap allocation of the program, by replacing the global operator new. Include it
// from exactly one source file of a program (a test or a benchmark).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace tc {

inline std::atomic<long>& HeapAllocations() {
  static std::atomic<long> count{0};
  return count;
}

}  // namespace tc

// The replacements pair malloc with free; GCC cannot see that they replace each other and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  tc::HeapAllocations().fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
