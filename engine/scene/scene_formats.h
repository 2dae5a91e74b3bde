// Scene formats: the kinds of file a scene may be written in besides JSON. Each turns the file's text
// into the scene JSON the builder reads, so everything after it sees an ordinary scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tc {

// Throws a LoadError naming `file` for text it cannot turn into a scene. Runs on a loader thread for
// background loads, so it must touch nothing but its arguments.
using SceneTranslator = nlohmann::json (*)(const std::string& text, const std::string& file);

struct SceneFormat {
  // With its dot: ".level".
  std::string extension;
  // Where the assets keep files of this kind: "levels".
  std::string folder;
  SceneTranslator translate = nullptr;
};

// Formats register from static initialisers, as component types do.
bool RegisterSceneFormat(SceneFormat format);
// JSON scenes first (folder "scenes", no translator), then the registered formats.
const std::vector<SceneFormat>& SceneFormats();

}  // namespace tc
