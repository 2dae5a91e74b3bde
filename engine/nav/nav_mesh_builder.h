// NavMeshBuilder: turns floor and wall triangles into Detour navigation mesh data (Recast's
// pipeline), with obstacle boxes marked as areas of their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_surface.h"

namespace tc {

struct NavBuildInput {
  NavBuildSettings settings;
  // x, y, z per vertex; three vertex indices per triangle.
  std::vector<float> vertices;
  std::vector<int> triangles;
  // Per triangle: whether it belongs to a floor (walkable where it is level enough) or blocks.
  std::vector<bool> floorTriangles;

  // A box whose floor becomes area `area` (1 to 62): an upright prism over `footprint`
  // (x, y, z per corner, convex) from `low` to `high`.
  struct AreaBox {
    std::vector<float> footprint;
    float low = 0;
    float high = 0;
    unsigned char area = 0;
  };
  std::vector<AreaBox> areaBoxes;
};

// Detour tile data, freed with Detour's allocator unless handed over to a dtNavMesh.
struct NavMeshData {
  struct Free {
    void operator()(unsigned char* data) const;
  };
  std::unique_ptr<unsigned char, Free> data;
  int size = 0;
};

class NavMeshBuilder {
 public:
  // The area every walkable polygon outside the obstacle boxes gets.
  static constexpr unsigned char kWalkableArea = 63;
  static constexpr unsigned char kMaxObstacleArea = 62;
  // Polygon flags: usable by agents, and closed by an enabled obstacle.
  static constexpr unsigned short kWalkFlag = 1;
  static constexpr unsigned short kClosedFlag = 2;

  // Empty data and a reason in `error` when no mesh comes out. The last mesh built is kept with
  // its input, so a level loaded again (a restart) gets its mesh without building it anew. With a
  // `bakeFolder`, a mesh built once is kept there for later runs; a baked file found unfit is
  // built again, with the reason in `bakeProblem`.
  static NavMeshData Build(const NavBuildInput& input, std::string& error, const std::filesystem::path& bakeFolder = {},
                           std::string* bakeProblem = nullptr);
  // Drops the kept mesh, so the next build starts from the baked file or the geometry.
  static void ForgetLastBuilt();
  // How many meshes this process has built from geometry, rather than found kept or baked.
  static int GeometryBuilds();
};

}  // namespace tc
