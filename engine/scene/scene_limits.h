// Scene limits: the most a scene or prefab file may ask for, far beyond any real level, so that a
// hostile or broken file is refused with a message instead of exhausting memory or the stack.
#pragma once

#include <cstddef>

namespace tc {

// Any file the loader reads: scenes, level maps, prefabs, sound recipes, materials (real levels are
// a few KiB).
inline constexpr std::size_t kLargestSceneFileBytes = 8 * 1024 * 1024;
// Objects one load builds, every prefab instance's objects included (real levels: about 100).
inline constexpr std::size_t kMostObjectsPerLoad = 20000;
// Levels of children under a scene's top objects, prefab roots counted (real levels: about 6).
inline constexpr int kDeepestNesting = 64;
// Particles one particle system keeps (the game's effects use a few hundred).
inline constexpr int kMostParticles = 10000;

}  // namespace tc
