// NavSurface: the level's navigation settings. When the level loads, the navigation mesh is built
// from every object marked with NavGeometry, for agents of this radius and height.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/reflection.h"

namespace tc {

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  // The highest step an agent walks up, and the steepest slope, in degrees.
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45;
  // The sampling grid: smaller cells follow walls more closely and take longer to build.
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
};

class NavSurface : public Component {
 public:
  static void Reflect(TypeBuilder<NavSurface>& t) {
    t.Field("_agentRadius", &NavSurface::_agentRadius)
        .Field("_agentHeight", &NavSurface::_agentHeight)
        .Field("_agentMaxClimb", &NavSurface::_agentMaxClimb)
        .Field("_agentMaxSlope", &NavSurface::_agentMaxSlope)
        .Field("_cellSize", &NavSurface::_cellSize)
        .Field("_cellHeight", &NavSurface::_cellHeight);
  }

  NavBuildSettings Settings() const;
  void SetAgentSize(float radius, float height);
  // Builds the mesh again from the geometry as it is now; false (and a log line) on failure.
  bool Build();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Flat fields, so that a scene sets each one by name; the defaults are the settings' own.
  float _agentRadius = NavBuildSettings{}.agentRadius;
  float _agentHeight = NavBuildSettings{}.agentHeight;
  float _agentMaxClimb = NavBuildSettings{}.agentMaxClimb;
  float _agentMaxSlope = NavBuildSettings{}.agentMaxSlope;
  float _cellSize = NavBuildSettings{}.cellSize;
  float _cellHeight = NavBuildSettings{}.cellHeight;
};

}  // namespace tc
