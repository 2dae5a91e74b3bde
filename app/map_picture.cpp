/*
 * Turns a level into a straight-down orthographic picture and keeps the matrix that maps world
 * points back to its pixels. DrawMapFromAbove first steps the runner, because the bounds are
 * measured from the scene as it stands at that moment. FrameSceneFromAbove then chooses picture
 * size, camera and projection from those bounds, and an OffscreenView renders with them. Failure
 * at either stage returns no picture and leaves the reason in `error`.
 */
#include "app/map_picture.h"

#include <algorithm>
#include <limits>

#include "app/camera_placement.h"
#include "app/desktop/offscreen_view.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_geometry.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/runner/headless_runner.h"

namespace tc {

namespace {

// A little ground around the map, so its outer walls do not touch the picture's edges.
constexpr float kMarginShare = 0.03f;
constexpr float kHeightAbove = 20;
constexpr Color kBackground{0.12f, 0.13f, 0.16f, 1};
// The first second of a level cuts its open floor, doorways and start pocket.
constexpr int kSettleFrames = 75;
constexpr int kPictureSide = 1024;

// Starts inside out, lower at the largest float and upper at the lowest, so the first Add sets
// both ends. Add touches all three axes together, so x alone tells whether the box is empty.
struct Box {
  Vec3 lower{std::numeric_limits<float>::max()};
  Vec3 upper{std::numeric_limits<float>::lowest()};
  bool Empty() const { return lower.x > upper.x; }
  void Add(Vec3 point) {
    lower = glm::min(lower, point);
    upper = glm::max(upper, point);
  }
};

// The level's extent is what its characters may walk among: the navigation geometry. Scenery
// around it (the ground beyond the outer walls) stays out of the picture.
Box WorldBoundsOfNavGeometry(const Engine& engine) {
  Box world;
  for (NavGeometry* geometry : engine.FindAll<NavGeometry>()) {
    Vec3 corners[8];
    geometry->WorldCorners(corners);
    for (Vec3 corner : corners) world.Add(corner);
  }
  return world;
}

Box WorldBoundsOfMeshes(const Engine& engine) {
  Box world;
  for (MeshFilter* filter : engine.FindAll<MeshFilter>()) {
    const Mesh* mesh = filter->SharedMesh().get();
    // An unfilled local box still holds its inside-out extremes, and its corners would blow up the
    // world box.
    if (!mesh || mesh->Vertices().empty()) continue;
    Box local;
    for (Vec3 vertex : mesh->Vertices()) local.Add(vertex);
    const Node& node = filter->GetNode();
    // Bits 0, 1 and 2 pick upper or lower for x, y and z: corner 5 is upper x, lower y, upper z.
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 point((corner & 1) ? local.upper.x : local.lower.x, (corner & 2) ? local.upper.y : local.lower.y,
                 (corner & 4) ? local.upper.z : local.lower.z);
      world.Add(node.TransformPoint(point));
    }
  }
  return world;
}

}  // namespace

std::optional<MapPicture> FrameSceneFromAbove(const Engine& engine, int longSide) {
  Box bounds = WorldBoundsOfNavGeometry(engine);
  if (bounds.Empty()) bounds = WorldBoundsOfMeshes(engine);
  if (bounds.Empty()) return std::nullopt;
  // Both axes get the longer side's margin: a 100 by 40 level gets 3, so the halves are 53 and 23.
  // The 0.5 floor keeps a flat extent from dividing by zero below.
  float margin = kMarginShare * std::max(bounds.upper.x - bounds.lower.x, bounds.upper.z - bounds.lower.z);
  float halfWidth = std::max(0.5f, (bounds.upper.x - bounds.lower.x) * 0.5f + margin);
  float halfDepth = std::max(0.5f, (bounds.upper.z - bounds.lower.z) * 0.5f + margin);
  Vec3 centre = (bounds.lower + bounds.upper) * 0.5f;

  MapPicture picture;
  float aspect = halfWidth / halfDepth;
  // With halves 53 and 23 the aspect is about 2.30, so 1024 pixels wide gives 444 high.
  picture.width = aspect >= 1 ? longSide : std::max(16, static_cast<int>(static_cast<float>(longSide) * aspect));
  picture.height = aspect >= 1 ? std::max(16, static_cast<int>(static_cast<float>(longSide) / aspect)) : longSide;
  // Looking straight down with +z, the far end of the level, at the top of the picture.
  picture.view.pose.position = Vec3(centre.x, bounds.upper.y + kHeightAbove, centre.z);
  picture.view.pose.rotation = glm::angleAxis(glm::radians(90.0f), axis::Right);
  // The camera stands 20 above the top, so this puts the far plane 20 below the lowest point.
  float depth = bounds.upper.y - bounds.lower.y + 2 * kHeightAbove;
  picture.view.projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfDepth, halfDepth, 0.1f, depth);
  picture.view.background = kBackground;
  picture.view.drawUi = false;
  return picture;
}

Vec2 DrawnMap::PixelOf(Vec3 world) const {
  Vec4 clip = worldToClip * Vec4(world, 1);
  Vec2 ndc = Vec2(clip) / clip.w;
  // Clip y grows upwards and pixel rows downwards, hence the flip: (-1, 1) lands on pixel (0, 0).
  return Vec2((ndc.x + 1) * 0.5f * static_cast<float>(width), (1 - ndc.y) * 0.5f * static_cast<float>(height));
}

std::optional<DrawnMap> DrawMapFromAbove(HeadlessRunner& runner, std::string& error) {
  Engine& engine = runner.GetEngine();
  runner.Step(kSettleFrames);
  std::optional<MapPicture> picture = FrameSceneFromAbove(engine, kPictureSide);
  if (!picture) {
    error = "scene '" + engine.ActiveSceneName() + "' has nothing to draw";
    return std::nullopt;
  }
  auto view = OffscreenView::Create(picture->width, picture->height, &error);
  if (!view) {
    error = "cannot render off screen (" + error + ")";
    return std::nullopt;
  }
  view->Render(engine, picture->view);
  DrawnMap drawn;
  drawn.width = view->Width();
  drawn.height = view->Height();
  drawn.rgba = view->Pixels();
  drawn.worldToClip = picture->view.projection * ViewMatrix(picture->view.pose);
  return drawn;
}

}  // namespace tc
