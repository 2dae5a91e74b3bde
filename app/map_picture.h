// Map picture: a level seen from straight above, the whole of it in the frame at its own aspect
// ratio, far end at the top — the level designer's picture of a map.
#pragma once

#include <optional>

#include "app/scene_renderer.h"

namespace tc {

class Engine;

struct MapPicture {
  int width = 0;
  int height = 0;
  SceneView view;
};

// Frames the running scene's navigation geometry (its floor and walls), or every mesh in a scene
// without any; none when it has nothing to see. The picture's longer side is `longSide` pixels.
std::optional<MapPicture> FrameSceneFromAbove(const Engine& engine, int longSide);

}  // namespace tc
