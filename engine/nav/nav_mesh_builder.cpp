/*
 * Produces Detour tile data for a set of triangles, looking first at the last mesh kept in memory,
 * then at a baked file, and only then running Recast. All three are matched by one byte key made
 * from the whole input. The Recast run samples the triangles into a grid, shrinks the walkable
 * part, marks the obstacle boxes and turns the rest into polygons, each stage reading what the one
 * before it filled in. The kept mesh and the build counter are shared by the whole process under
 * one mutex, which is free while files are read or a mesh is built.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/nav/nav_mesh_bakes.h"

namespace tc {

namespace {

// Recast's working sets, each freed with its own function.
struct RecastSets {
  // Allocated before the first stage runs, so an early return at any stage frees all five.
  rcHeightfield* heightfield = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polyMesh = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

  RecastSets() = default;
  // A copy would free the same five sets a second time.
  RecastSets(const RecastSets&) = delete;
  RecastSets& operator=(const RecastSets&) = delete;
  ~RecastSets() {
    rcFreeHeightField(heightfield);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polyMesh);
    rcFreePolyMeshDetail(detail);
  }
};

// Turns world lengths into whole cells, rounded against the agent: height and radius up, climb
// down. With the default settings a radius of 0.5 at cell size 0.2 is 2.5, so 3 cells, and a climb
// of 0.4 at cell height 0.1 is 4. Both cell sizes must be above zero, which BuildFromGeometry
// checks first.
rcConfig MakeConfig(const NavBuildSettings& settings) {
  rcConfig config{};
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.agentMaxSlope;
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / settings.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
  config.maxEdgeLen = static_cast<int>(12 / settings.cellSize);
  config.maxSimplificationError = 1.3f;
  // Counted in cells: at a cell size of 0.2 an isolated region under 64 cells, or 2.56 square
  // units, is dropped, and one under 400 cells, or 16 square units, is merged into a neighbour
  // where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  // Six is also the most vertices Detour takes per polygon.
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = 6 * settings.cellSize;
  config.detailSampleMaxError = settings.cellHeight;
  return config;
}

// Floors level enough to walk on become walkable; everything else only takes up room.
std::vector<unsigned char> TriangleAreas(const NavBuildInput& input) {
  // The least upward part a unit normal may have: 45 degrees gives about 0.707.
  float minUp = std::cos(input.settings.agentMaxSlope / 180.0f * 3.14159265f);
  size_t count = input.triangles.size() / 3;
  std::vector<unsigned char> areas(count, RC_NULL_AREA);
  for (size_t i = 0; i < count; ++i) {
    // Walls keep the null area but are still sampled, which is how they block.
    if (!input.floorTriangles[i]) continue;
    const float* a = &input.vertices[3 * static_cast<size_t>(input.triangles[3 * i])];
    const float* b = &input.vertices[3 * static_cast<size_t>(input.triangles[3 * i + 1])];
    const float* c = &input.vertices[3 * static_cast<size_t>(input.triangles[3 * i + 2])];
    // The normal is the cross product of two edges, so its sign follows the winding: the underside
    // of a floor points down and fails the test below.
    float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float normal[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
    float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A triangle without area has no normal, so the length is tested before the division. At 45
    // degrees a normal of (0, 4, 3) passes with 0.8, and (0, 3, 4) fails with 0.6.
    if (length > 0 && normal[1] / length > minUp) areas[i] = NavMeshBuilder::kWalkableArea;
  }
  return areas;
}

// Everything the build reads, as bytes: equal keys build equal meshes.
std::string InputKey(const NavBuildInput& input) {
  std::string key;
  auto append = [&key](const void* bytes, size_t size) { key.append(static_cast<const char*>(bytes), size); };
  auto appendList = [&append](const auto& list) {
    // The count goes in front of the elements, or the lists {1, 2}, {3} and {1}, {2, 3} would give
    // the same bytes.
    size_t count = list.size();
    append(&count, sizeof count);
    append(list.data(), count * sizeof list[0]);
  };
  // Six floats without padding, so the raw bytes depend on the values alone; a field that brings
  // padding would break that.
  append(&input.settings, sizeof input.settings);
  appendList(input.vertices);
  appendList(input.triangles);
  // A vector<bool> has no plain array to copy from, so the flags are spread to a byte each.
  std::vector<char> floors(input.floorTriangles.begin(), input.floorTriangles.end());
  appendList(floors);
  for (const NavBuildInput::AreaBox& box : input.areaBoxes) {
    // Added field by field, since the raw box would hold the vector's pointer instead of its
    // corners.
    appendList(box.footprint);
    append(&box.low, sizeof box.low);
    append(&box.high, sizeof box.high);
    append(&box.area, sizeof box.area);
  }
  return key;
}

// Allocates with dtAlloc because both NavMeshData and a dtNavMesh that takes the data over free it
// with dtFree. Empty when the allocation fails.
NavMeshData CopyOf(std::string_view bytes) {
  NavMeshData copy;
  copy.data.reset(static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM)));
  if (!copy.data) return {};
  std::memcpy(copy.data.get(), bytes.data(), bytes.size());
  copy.size = static_cast<int>(bytes.size());
  return copy;
}

// The last mesh built, with its input; one is enough for a restart and keeps memory flat over a
// long run of levels.
struct LastBuilt {
  std::mutex guard;
  std::string input;
  std::string data;
  // Raised on entry to BuildFromGeometry, so a build that ends in an error counts too.
  int geometryBuilds = 0;
};
LastBuilt& TheLastBuilt() {
  static LastBuilt last;
  return last;
}

NavMeshData BuildFromGeometry(const NavBuildInput& input, std::string& error);

}  // namespace

// An empty `data` means no source has answered yet. Whatever answers, file or geometry, becomes
// the kept mesh; a failed build leaves the earlier one in place.
NavMeshData NavMeshBuilder::Build(const NavBuildInput& input, std::string& error,
                                  const std::filesystem::path& bakeFolder, std::string* bakeProblem) {
  std::string key = InputKey(input);
  LastBuilt& last = TheLastBuilt();
  {
    // Held for the lookup alone. BuildFromGeometry takes the same mutex, which is not recursive,
    // so keeping it through the build would deadlock.
    std::lock_guard lock(last.guard);
    if (!last.data.empty() && last.input == key) return CopyOf(last.data);
  }
  std::optional<NavMeshBakes> bakes;
  if (!bakeFolder.empty()) bakes.emplace(bakeFolder);
  std::string data;
  std::string problem;
  if (bakes) {
    // A missing file leaves `problem` empty, so a first run reports nothing; only a file that was
    // refused does.
    if (std::optional<std::string> baked = bakes->Read(key, problem)) data = std::move(*baked);
    if (!problem.empty() && bakeProblem) *bakeProblem = problem + "; built again";
  }
  if (data.empty()) {
    NavMeshData built = BuildFromGeometry(input, error);
    if (!built.data) return built;
    data.assign(reinterpret_cast<const char*>(built.data.get()), static_cast<size_t>(built.size));
    // The result is not looked at: the mesh is already in memory, so a failed write does not fail
    // the build.
    if (bakes) bakes->Write(key, data);
  }
  // Copied out before `data` is moved into the kept mesh below.
  NavMeshData mesh = CopyOf(data);
  std::lock_guard lock(last.guard);
  last.input = std::move(key);
  last.data = std::move(data);
  return mesh;
}

int NavMeshBuilder::GeometryBuilds() {
  LastBuilt& last = TheLastBuilt();
  std::lock_guard lock(last.guard);
  return last.geometryBuilds;
}

// Empty data is what makes Build pass over the kept mesh. The counter and the baked files stay.
void NavMeshBuilder::ForgetLastBuilt() {
  LastBuilt& last = TheLastBuilt();
  std::lock_guard lock(last.guard);
  last.input.clear();
  last.data.clear();
}

void NavMeshData::Free::operator()(unsigned char* data) const { dtFree(data); }

namespace {

// Runs the stages in groups joined by &&, so the first failure skips the rest of its group and the
// group's message goes into `error`.
NavMeshData BuildFromGeometry(const NavBuildInput& input, std::string& error) {
  {
    LastBuilt& last = TheLastBuilt();
    std::lock_guard lock(last.guard);
    ++last.geometryBuilds;
  }
  const NavBuildSettings& settings = input.settings;
  // MakeConfig divides by both cell sizes. A radius of 0 is let through and simply erodes nothing.
  if (settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.agentRadius < 0 || settings.agentHeight <= 0) {
    error = "the cell size, cell height and agent height must be positive";
    return {};
  }
  int vertexCount = static_cast<int>(input.vertices.size() / 3);
  int triangleCount = static_cast<int>(input.triangles.size() / 3);
  // Must come before rcCalcBounds, which starts from the first vertex.
  if (triangleCount == 0) {
    error = "no object is marked as navigation geometry";
    return {};
  }
  rcContext context(false);
  rcConfig config = MakeConfig(settings);
  rcCalcBounds(input.vertices.data(), vertexCount, config.bmin, config.bmax);
  // A level of 100 by 50 units at cell size 0.2 gives 500 by 250 cells, or 125000 of the 16
  // million allowed.
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  // One tile holds the whole level; a grid much beyond this is a mistake in the settings.
  if (static_cast<long long>(config.width) * config.height > 4000LL * 4000LL) {
    error = "the level is too large for its cell size";
    return {};
  }

  RecastSets sets;
  std::vector<unsigned char> areas = TriangleAreas(input);
  // The climb passed last lets a walkable surface win when spans merge whose tops lie within one
  // step of each other.
  bool built = rcCreateHeightfield(&context, *sets.heightfield, config.width, config.height, config.bmin, config.bmax,
                                   config.cs, config.ch) &&
               rcRasterizeTriangles(&context, input.vertices.data(), vertexCount, input.triangles.data(), areas.data(),
                                    triangleCount, *sets.heightfield, config.walkableClimb);
  if (!built) {
    error = "the geometry could not be sampled";
    return {};
  }
  // The order matters: this filter makes low obstacles walkable again and would undo the ledge
  // filter if it ran after it.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *sets.heightfield);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *sets.heightfield);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *sets.heightfield);
  // Erosion pulls the walkable edge in by the agent's radius, so later searches can treat an agent
  // as a point.
  built = rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *sets.heightfield,
                                    *sets.compact) &&
          rcErodeWalkableArea(&context, config.walkableRadius, *sets.compact);
  if (!built) {
    error = "the walkable surface could not be worked out";
    return {};
  }
  // Marked before the regions are built, because regions do not cross from one area to another;
  // that gives each box polygons of its own.
  for (const NavBuildInput::AreaBox& box : input.areaBoxes) {
    rcMarkConvexPolyArea(&context, box.footprint.data(), static_cast<int>(box.footprint.size() / 3), box.low, box.high,
                         box.area, *sets.compact);
  }
  built = rcBuildDistanceField(&context, *sets.compact) &&
          rcBuildRegions(&context, *sets.compact, 0, config.minRegionArea, config.mergeRegionArea) &&
          rcBuildContours(&context, *sets.compact, config.maxSimplificationError, config.maxEdgeLen, *sets.contours) &&
          rcBuildPolyMesh(&context, *sets.contours, config.maxVertsPerPoly, *sets.polyMesh) &&
          rcBuildPolyMeshDetail(&context, *sets.polyMesh, *sets.compact, config.detailSampleDist,
                                config.detailSampleMaxError, *sets.detail);
  if (!built) {
    error = "the walkable surface could not be turned into polygons";
    return {};
  }
  rcPolyMesh& mesh = *sets.polyMesh;
  // Recast counts an empty result as a success, so it needs a test of its own.
  if (mesh.npolys == 0) {
    error = "the floors leave no room for an agent of radius " + std::to_string(settings.agentRadius) + " and height " +
            std::to_string(settings.agentHeight);
    return {};
  }
  // Boxes come out open here as well; NavWorld closes the enabled ones afterwards. Without a flag
  // a polygon would not pass the agents' filter.
  for (int i = 0; i < mesh.npolys; ++i) mesh.flags[i] = mesh.areas[i] == RC_NULL_AREA ? 0 : NavMeshBuilder::kWalkFlag;

  dtNavMeshCreateParams params{};
  params.verts = mesh.verts;
  params.vertCount = mesh.nverts;
  params.polys = mesh.polys;
  params.polyAreas = mesh.areas;
  params.polyFlags = mesh.flags;
  params.polyCount = mesh.npolys;
  params.nvp = mesh.nvp;
  params.detailMeshes = sets.detail->meshes;
  params.detailVerts = sets.detail->verts;
  params.detailVertsCount = sets.detail->nverts;
  params.detailTris = sets.detail->tris;
  params.detailTriCount = sets.detail->ntris;
  // These three are world units, unlike the cell counts in `config`.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, mesh.bmin);
  rcVcopy(params.bmax, mesh.bmax);
  // The vertices are whole cells counted from `bmin`; Detour needs the cell sizes to turn them
  // back into world positions.
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the polygons could not be packed into a navigation mesh (too many vertices for one tile?)";
    return {};
  }
  NavMeshData result;
  // Detour allocated the buffer with its own allocator, which matches the deleter of `result`.
  result.data.reset(data);
  result.size = size;
  return result;
}

}  // namespace

}  // namespace tc
