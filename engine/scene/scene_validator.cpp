#include "engine/scene/scene_validator.h"

#include <new>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_contents.h"

namespace tc {

namespace {

constexpr const char* kUsage =
    "usage: validate-scene [--assets DIR] FILE\n"
    "  Loads the scene or level map FILE without running it, resolving its prefabs from DIR/prefabs\n"
    "  (by default the assets folder FILE sits in: assets/scenes/X.json uses assets/; a file\n"
    "  outside an assets folder uses the game's own).\n"
    "  Prints \"ok\" and exits 0, or prints what is wrong and exits 1.\n";

// A load would run this scene, and its components would then report what they miss; a check
// before that refuses it instead, with the first component's complaint in file order.
void CheckSceneNeeds(const StagedObjects& staged, const std::string& file) {
  SceneContents contents(staged.objects);
  for (const auto& object : staged.objects) {
    for (const auto& component : object->Components()) {
      const TypeInfo* type = component->Type();
      if (!type || !type->checkScene) continue;
      std::string problem = type->checkScene(*component, contents);
      // Worded as the component's own warning would be, after the file's name.
      if (!problem.empty()) throw LoadError(file + ": " + SceneComplaint(*component, problem));
    }
  }
}

}  // namespace

std::filesystem::path AssetsFolderOf(const std::filesystem::path& sceneFile) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(sceneFile, error);
  if (error) absolute = sceneFile;
  std::filesystem::path folder = absolute.parent_path().parent_path();
  // A file kept elsewhere (a level being written) is checked against the game's own prefabs.
  if (!std::filesystem::is_directory(folder / "prefabs", error)) return TC_SOURCE_ASSETS;
  return folder;
}

std::string ValidateSceneFile(const std::filesystem::path& file, const std::filesystem::path& assetsFolder) {
  try {
    // An engine that never runs a frame: the objects are built, checked and dropped unawoken.
    Logger log;
    Services services;
    services.log = &log;
    Engine engine(services, EngineOptions{assetsFolder});
    SceneBuilder builder(engine, engine.Assets());
    StagedObjects staged = builder.BuildScene(AssetLibrary::ReadSceneFile(file), file.string());
    CheckSceneNeeds(staged, file.string());
    return {};
  } catch (const LoadError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return file.string() + ": too large to check";
  } catch (const std::exception& error) {
    return file.string() + ": cannot be checked: " + error.what();
  }
}

int ValidateSceneCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::filesystem::path assets;
  std::filesystem::path file;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      out << kUsage;
      return 0;
    }
    if (argument == "--assets") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        err << "validate-scene: --assets needs a folder\n" << kUsage;
        return 2;
      }
      assets = arguments[++i];
      continue;
    }
    if (argument.starts_with("-") || argument.empty() || !file.empty()) {
      err << "validate-scene: unexpected argument '" << argument << "'\n" << kUsage;
      return 2;
    }
    file = argument;
  }
  if (file.empty()) {
    err << "validate-scene: name one scene file\n" << kUsage;
    return 2;
  }
  std::string message = ValidateSceneFile(file, assets.empty() ? AssetsFolderOf(file) : assets);
  if (!message.empty()) {
    err << message << "\n";
    return 1;
  }
  out << "ok\n";
  return 0;
}

}  // namespace tc
