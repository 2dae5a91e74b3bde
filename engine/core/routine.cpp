#include "engine/core/routine.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "engine/core/behaviour.h"

namespace tc {

namespace {

// Coroutine frames kept for reuse by size, in steps of a cache line: a tween or a sliding row
// starts every few frames, and its frame is the one a finished routine of its kind gave back,
// not a fresh one from the heap. Frames past the largest step come from the heap as usual.
class RoutineFramePool {
 public:
  RoutineFramePool() = default;
  RoutineFramePool(const RoutineFramePool&) = delete;
  RoutineFramePool& operator=(const RoutineFramePool&) = delete;
  ~RoutineFramePool() {
    for (FreeFrame*& head : _free) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
    _closed = true;
  }

  void* Take(std::size_t size) {
    std::size_t step = StepOf(size);
    if (step >= kSteps || !_free[step]) return ::operator new(step < kSteps ? step * kStep : size);
    return std::exchange(_free[step], _free[step]->next);
  }

  void Give(void* frame, std::size_t size) noexcept {
    std::size_t step = StepOf(size);
    // A routine outliving the thread's pool (one kept by a static) goes straight back.
    if (step >= kSteps || _closed) return ::operator delete(frame);
    _free[step] = new (frame) FreeFrame{_free[step]};
  }

 private:
  struct FreeFrame {
    FreeFrame* next;
  };
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kSteps = 64;
  static std::size_t StepOf(std::size_t size) { return (size + kStep - 1) / kStep; }

  std::array<FreeFrame*, kSteps> _free{};
  bool _closed = false;
};

thread_local RoutineFramePool framePool;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return framePool.Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { framePool.Give(frame, size); }

std::suspend_always Routine::promise_type::await_transform(NextFrame) noexcept {
  resumeAt = -std::numeric_limits<double>::infinity();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Wait wait) noexcept {
  resumeAt = runner->Now() + wait.seconds;
  return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

bool RoutineHandle::IsRunning() const { return _runner && _runner->IsRunning(*this); }

void RoutineHandle::Stop() {
  if (_runner) _runner->Stop(*this);
}

RoutineRunner::RoutineRunner(Clock clock, FrameCounter frame, ErrorSink onError)
    : _clock(std::move(clock)), _frame(std::move(frame)), _onError(std::move(onError)) {}

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineHandle RoutineRunner::Start(Routine routine, Behaviour& owner) {
  if (!routine.Valid()) return {};
  std::uint32_t slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& entry = _slots[slot];
  entry.coroutine = routine.Release();
  entry.coroutine.promise().runner = this;
  entry.coroutine.promise().owner = &owner;
  entry.owner = &owner;
  entry.stopRequested = false;
  _running.push_back(slot);
  ++_liveCount;
  ++owner._runningRoutines;
  RoutineHandle handle(this, slot, entry.generation);
  Step(slot);
  return handle;
}

bool RoutineRunner::IsRunning(const RoutineHandle& handle) const {
  if (handle._slot >= _slots.size()) return false;
  const Slot& entry = _slots[handle._slot];
  return entry.generation == handle._generation && entry.coroutine && !entry.stopRequested;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  if (!IsRunning(handle)) return;
  StopSlot(handle._slot);
}

void RoutineRunner::StopAllOf(const Behaviour& owner) {
  if (owner._runningRoutines == 0) return;
  for (std::uint32_t slot : _running) {
    Slot& entry = _slots[slot];
    if (entry.coroutine && entry.owner == &owner) StopSlot(slot);
  }
}

void RoutineRunner::StopSlot(std::uint32_t slot) {
  // Is it in the middle of a step (its own, or one that started the routine now stopping it)?
  // Its frame cannot be destroyed under it; it finishes once that step returns.
  Slot& entry = _slots[slot];
  if (entry.executing) {
    entry.stopRequested = true;
    return;
  }
  Finish(slot);
}

void RoutineRunner::StopAll() {
  for (std::uint32_t slot : _running) {
    if (_slots[slot].coroutine) Finish(slot);
  }
  Sweep();
}

void RoutineRunner::StepDue() {
  double now = _clock();
  std::int64_t frame = _frame();
  // Routines started during this phase have already had their first step; they are listed after
  // `count` and wait for the next frame.
  size_t count = _running.size();
  for (size_t i = 0; i < count; ++i) {
    std::uint32_t slot = _running[i];
    Slot& entry = _slots[slot];
    if (!entry.coroutine || entry.lastStepFrame == frame) continue;
    // Has its wait elapsed? The small tolerance keeps sums of frame times from landing a frame late.
    if (entry.coroutine.promise().resumeAt > now + 1e-7) continue;
    Step(slot);
  }
  Sweep();
}

void RoutineRunner::Step(std::uint32_t slot) {
  Slot& entry = _slots[slot];
  entry.lastStepFrame = _frame();
  entry.executing = true;
  auto coroutine = entry.coroutine;
  coroutine.resume();
  // `entry` may have moved if the step started routines; look the slot up again.
  Slot& after = _slots[slot];
  after.executing = false;
  if (auto error = after.coroutine.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      _onError(std::string("routine failed: ") + e.what());
    } catch (...) {
      _onError("routine failed with an unknown error");
    }
  }
  if (after.coroutine.done() || after.stopRequested) Finish(slot);
}

void RoutineRunner::Finish(std::uint32_t slot) {
  Slot& entry = _slots[slot];
  auto coroutine = std::exchange(entry.coroutine, {});
  ++entry.generation;
  entry.stopRequested = false;
  --_liveCount;
  if (entry.owner) --const_cast<Behaviour*>(entry.owner)->_runningRoutines;
  entry.owner = nullptr;
  _needsSweep = true;
  coroutine.destroy();
}

void RoutineRunner::Sweep() {
  if (!_needsSweep) return;
  auto finished = [this](std::uint32_t slot) {
    if (_slots[slot].coroutine) return false;
    _freeSlots.push_back(slot);
    return true;
  };
  _running.erase(std::remove_if(_running.begin(), _running.end(), finished), _running.end());
  _needsSweep = false;
}

}  // namespace tc
