// validate-scene: checks a scene file without running it; see ValidateSceneCommand.
#include <iostream>
#include <string>
#include <vector>

#include "engine/scene/scene_validator.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return tc::ValidateSceneCommand(arguments, std::cout, std::cerr);
}
