/*
 * Holds one program-wide list of scene formats, JSON first, then others in order of registration.
 */
#include "engine/scene/scene_formats.h"

namespace tc {

namespace {

std::vector<SceneFormat>& Formats() {
  // Built on first use, so static initialisers in other files can register whatever order they run
  // in.
  static std::vector<SceneFormat> formats{{".json", "scenes", nullptr}};
  return formats;
}

}  // namespace

bool RegisterSceneFormat(SceneFormat format) {
  Formats().push_back(std::move(format));
  return true;
}

const std::vector<SceneFormat>& SceneFormats() { return Formats(); }

}  // namespace tc
