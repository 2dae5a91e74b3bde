// Map picture: a level seen from straight above, the whole of it in the frame at its own aspect
// ratio, far end at the top — the level designer's picture of a map.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_renderer.h"

namespace tc {

class Engine;
class HeadlessRunner;

struct MapPicture {
  int width = 0;
  int height = 0;
  SceneView view;
};

// Frames the running scene's navigation geometry (its floor and walls), or every mesh in a scene
// without any; none when it has nothing to see. The picture's longer side is `longSide` pixels.
std::optional<MapPicture> FrameSceneFromAbove(const Engine& engine, int longSide);

// A drawn map picture, and how the world lies in it.
struct DrawnMap {
  int width = 0;
  int height = 0;
  // RGBA, top row first.
  std::vector<std::uint8_t> rgba;
  Mat4 worldToClip{1};

  // Where a world point falls in the picture: pixels from its top-left corner.
  Vec2 PixelOf(Vec3 world) const;
};

// The level started in `runner`, drawn from above (its longer side 1024 pixels) once its first
// second has laid out the ground; none, with the reason in `error`, when it has nothing to draw or
// nothing here can draw it.
std::optional<DrawnMap> DrawMapFromAbove(HeadlessRunner& runner, std::string& error);

}  // namespace tc
