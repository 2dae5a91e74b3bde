// DriverClock: adds up the time a frame spends inside GL calls, so that the renderer's own work on
// the CPU (walking the scene, working out looks and batches, building vertices) can be told apart
// from the driver's.
#pragma once

#include <chrono>

namespace tc {

class DriverClock {
 public:
  // Counts the time from its making to its end as the driver's.
  class Scope {
   public:
    explicit Scope(DriverClock& clock) : _clock(clock), _started(std::chrono::steady_clock::now()) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { _clock._seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count(); }

   private:
    DriverClock& _clock;
    std::chrono::steady_clock::time_point _started;
  };

  double Seconds() const { return _seconds; }
  void Reset() { _seconds = 0; }

 private:
  double _seconds = 0;
};

}  // namespace tc
