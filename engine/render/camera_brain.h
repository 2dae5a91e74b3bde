// CameraBrain: knows the enabled virtual cameras of active objects and which of them is live.
#pragma once

#include <vector>

#include "engine/core/engine_module.h"

namespace tc {

class Engine;
class VirtualCamera;

class CameraBrain : public EngineModule {
 public:
  explicit CameraBrain(Engine&) {}

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  // The highest priority, the first created on a tie; null when there is none.
  VirtualCamera* Live() const;

 private:
  // A handful at most, kept as they come and go, so asking never allocates.
  std::vector<VirtualCamera*> _cameras;
};

}  // namespace tc
