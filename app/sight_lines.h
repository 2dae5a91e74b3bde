// SightLines: the characters the view keeps in sight this frame. The lit shader cuts away what
// stands between the camera and each of them, and lights their own meshes with a rim.
#pragma once

#include <vector>

#include "app/gl_program.h"
#include "app/subtree_set.h"
#include "engine/core/math.h"

namespace tc {

class Engine;
class GameObject;
class KeepInSight;
class Node;

class SightLines {
 public:
  // As many as the shader loops over: the nearest to the camera when more stand in the level.
  static constexpr int kMostKept = 8;

  // The lit shader's part, valid in GLSL 3.30 and GLSL ES 3.00 alike: `Cut(worldPosition)` says
  // how much of a fragment to remove, and `Dithered(amount)` whether this pixel goes.
  static const char* ShaderSource();

  // Finds this frame's characters, seen from `cameraPosition`.
  void Gather(Engine& engine, Vec3 cameraPosition);
  // Whether a renderer on `node` belongs to a kept character: never cut away, lit with a rim.
  bool Keeps(const Node& node) const;
  // Sets the uniforms ShaderSource reads.
  void SetUniforms(GlProgram& program) const;

 private:
  Vec3 _camera{0};
  int _count = 0;
  // Per character: the centre (xyz) and radius (w) of the cut, and the height of its feet.
  Vec4 _centres[kMostKept];
  Vec4 _feet[kMostKept];
  // Every kept character: a renderer within one is never cut.
  SubtreeSet _characters;
  std::vector<KeepInSight*> _kept;
};

}  // namespace tc
