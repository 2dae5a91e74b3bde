// BuriedMarkers: the models of buried things drawn through the ground that covers them — a dark
// outline, their own colours pulsing, and a glint — so the kind of each reads before it is dug up.
#pragma once

#include <cstdint>
#include <vector>

#include "app/driver_clock.h"
#include "app/gl_program.h"
#include "app/gpu_mesh_cache.h"
#include "app/quad_batch.h"
#include "app/subtree_set.h"
#include "engine/core/math.h"

namespace tc {

class Engine;
class GameObject;
class Mesh;
class Renderer;

class BuriedMarkers {
 public:
  // GL time goes to `driver`.
  explicit BuriedMarkers(DriverClock& driver) : _driver(driver) {}
  bool Init(std::string* error);

  // Finds this frame's markers: the renderers of every active marker's model.
  void Gather(Engine& engine);
  // Offers a renderer the world draws this frame, on `node`, with its mesh; those of a marker's
  // model are kept.
  void Offer(const Renderer& renderer, const Node& node, const Mesh& mesh);
  // Draws the kept meshes where something nearer hides them, over the opaque world's depth, and a
  // glint at each marker into `glints` (for the caller to flush without a depth test). Returns the
  // draw calls it made.
  int Draw(GpuMeshCache& meshes, const Mat4& viewProjection, Vec2 viewport, std::int64_t frame, Vec3 right, Vec3 up,
           QuadBatch& glints);

 private:
  struct Piece {
    const Mesh* mesh;
    Mat4 model;
    Color color;
  };
  // The pieces of colour `only` (all of them for none), drawn in `color`.
  void DrawPieces(GpuMeshCache& meshes, size_t slot, std::int64_t frame, const Color* only, Color color,
                  float outlinePixels);

  DriverClock& _driver;
  GlProgram _program;
  double _time = 0;
  // The models shown through: a renderer within one is drawn so.
  SubtreeSet _models;
  // Where each marker's glint shines: the middle of its model.
  std::vector<Vec3> _glints;
  std::vector<Piece> _pieces;
  std::vector<GpuMeshCache::Placed> _placed;
  std::vector<Color> _colours;
};

}  // namespace tc
