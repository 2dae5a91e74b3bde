// Routines: per-frame coroutines that behaviours run, and the runner that steps them.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tc {

class Behaviour;
class RoutineRunner;

// co_await NextFrame{}: resume in the next frame's routine phase.
struct NextFrame {};
// co_await Wait{s}: resume in the first routine phase at which s seconds of game time have passed,
// and never earlier than the next frame.
struct Wait {
  double seconds = 0;
};
// co_await CurrentBehaviour{}: the behaviour running this routine, at once and without a pause, so
// a routine can reach its engine (frame time, time scale, services) without being handed it.
struct CurrentBehaviour {};

// The coroutine type. Creating one runs nothing; a behaviour starts it with StartRoutine.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    // Frames come from a pool of their own (see routine.cpp): tweens start every few frames.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(NextFrame) noexcept;
    std::suspend_always await_transform(Wait wait) noexcept;
    auto await_transform(CurrentBehaviour) noexcept {
      struct Ready {
        Behaviour* owner;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        Behaviour& await_resume() const noexcept { return *owner; }
      };
      return Ready{owner};
    }

    RoutineRunner* runner = nullptr;
    // Set when the routine is started; the routine never outlives it.
    Behaviour* owner = nullptr;
    // Game time at which a wait ends; a NextFrame request leaves it at minus infinity.
    double resumeAt = 0;
    std::exception_ptr error;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool Valid() const { return static_cast<bool>(_handle); }

 private:
  friend class RoutineRunner;
  explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, {}); }

  std::coroutine_handle<promise_type> _handle;
};

// What StartRoutine returns: it can stop the routine, and says whether it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  void Stop();

 private:
  friend class RoutineRunner;
  RoutineHandle(RoutineRunner* runner, std::uint32_t slot, std::uint32_t generation)
      : _runner(runner), _slot(slot), _generation(generation) {}

  RoutineRunner* _runner = nullptr;
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

class RoutineRunner {
 public:
  // Game time and the frame number are read through these, so the runner knows what "now" is.
  using Clock = std::function<double()>;
  using FrameCounter = std::function<std::int64_t()>;
  using ErrorSink = std::function<void(const std::string&)>;

  RoutineRunner(Clock clock, FrameCounter frame, ErrorSink onError);
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the routine's first step inside this call.
  RoutineHandle Start(Routine routine, Behaviour& owner);
  void Stop(const RoutineHandle& handle);
  void StopAllOf(const Behaviour& owner);
  // The routine phase of a frame: resumes those whose next frame or wait has come, in start order.
  void StepDue();
  void StopAll();

  bool IsRunning(const RoutineHandle& handle) const;
  size_t RunningCount() const { return _liveCount; }
  double Now() const { return _clock(); }

 private:
  struct Slot {
    std::coroutine_handle<Routine::promise_type> coroutine;
    const Behaviour* owner = nullptr;
    std::uint32_t generation = 0;
    std::int64_t lastStepFrame = -1;
    // Inside its own step: a step that starts another routine is still running while that one
    // steps, so this is a flag per slot rather than one "current" slot.
    bool executing = false;
    bool stopRequested = false;
  };

  void Step(std::uint32_t slot);
  // Finishes the routine now, or after its current step when it is stopped from inside it.
  void StopSlot(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void Sweep();

  Clock _clock;
  FrameCounter _frame;
  ErrorSink _onError;
  std::vector<Slot> _slots;
  std::vector<std::uint32_t> _freeSlots;
  // Slots in start order. A finished slot keeps its place (with no coroutine) until the next sweep,
  // so it cannot be handed out again while an index to it may still be listed here.
  std::vector<std::uint32_t> _running;
  size_t _liveCount = 0;
  bool _needsSweep = false;
};

}  // namespace tc
