// Scene validation: checks a scene file the way a load would, resolving its prefabs, but runs
// nothing; it also refuses a scene that lacks what one of its components needs to run. The
// validate-scene tool is a thin command line around it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tc {

// "" when the scene would load and run, otherwise the one message its load would stop with, or
// the complaint its first component in need would make when it starts.
std::string ValidateSceneFile(const std::filesystem::path& file, const std::filesystem::path& assetsFolder);

// The assets folder a scene file sits in: assets/scenes/X.json gives assets/; a file outside any
// assets folder gives the game's own.
std::filesystem::path AssetsFolderOf(const std::filesystem::path& sceneFile);

// The validate-scene command: `[--assets DIR] FILE`. Prints "ok" and returns 0 for a sound scene,
// prints its message and returns 1 for a bad one, and returns 2 for wrong usage.
int ValidateSceneCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tc
