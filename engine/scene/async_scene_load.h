// AsyncSceneLoad: a scene read in the background whose switch waits until activation is allowed.
#pragma once

#include <future>
#include <string>

#include <nlohmann/json.hpp>

namespace tc {

// A scene file read in the background: its text, and the scene JSON the text makes.
struct SceneRead {
  std::string text;
  nlohmann::json document;
};

class AsyncSceneLoad {
 public:
  AsyncSceneLoad(std::string sceneName, std::string file, std::future<SceneRead> read)
      : _sceneName(std::move(sceneName)), _file(std::move(file)), _read(std::move(read)) {}

  // The scene replaces the running one at the end of the first frame in which this is true.
  bool allowSceneActivation = false;

  const std::string& SceneName() const { return _sceneName; }
  const std::string& File() const { return _file; }
  // 0.9 once read and waiting for activation, 1 once switched; as in most engines' loaders.
  float Progress() const;
  bool IsDone() const { return _done; }
  // Set when the scene could not be read or built; the running scene then stays.
  const std::string& Error() const { return _error; }

 private:
  friend class Engine;

  std::string _sceneName;
  std::string _file;
  std::future<SceneRead> _read;
  bool _done = false;
  std::string _error;
};

}  // namespace tc
