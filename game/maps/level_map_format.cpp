// Level maps load as scenes: the ".level" files of assets/levels/, or any path to one.
#include "engine/scene/scene_formats.h"
#include "game/maps/level_map.h"
#include "game/maps/map_scene.h"

namespace tc {

namespace {

nlohmann::json TranslateLevelMap(const std::string& text, const std::string& file) {
  return BuildLevelScene(ReadLevelMap(text, file));
}

const bool kRegistered = RegisterSceneFormat({".level", "levels", TranslateLevelMap});

}  // namespace

}  // namespace tc
