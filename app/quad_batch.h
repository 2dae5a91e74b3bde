// QuadBatch: coloured quads gathered on the CPU and drawn in one call — UI, glyphs, particles,
// blob shadows. Each quad says how its fragments are shaped.
#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "app/driver_clock.h"
#include "app/gl_program.h"
#include "engine/core/math.h"

namespace tc {

enum class QuadShape { Solid = 0, Glyph = 1, Disc = 2, SoftDisc = 3, Ring = 4 };

class QuadBatch {
 public:
  // GL time goes to `driver`.
  explicit QuadBatch(DriverClock& driver) : _driver(driver) {}
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;
  ~QuadBatch();

  bool Init(std::string* error);

  // Corners in order around the quad; uv runs (0,0) at the first to (1,1) at the third unless given.
  void Add(const Vec3 (&corners)[4], Color color, QuadShape shape, Vec2 uvMin = Vec2(0), Vec2 uvMax = Vec2(1));
  // An upright rectangle in the x-y plane.
  void AddRect(Vec2 min, Vec2 max, float z, Color color, QuadShape shape, Vec2 uvMin = Vec2(0), Vec2 uvMax = Vec2(1));
  bool Empty() const { return _vertices.empty(); }

  // Draws everything added since the last flush through `viewProjection`, glyphs from `fontTexture`.
  void Flush(const Mat4& viewProjection, GLuint fontTexture);
  // Draw calls made since the last reset.
  int Draws() const { return _draws; }
  void ResetCounters() { _draws = 0; }

 private:
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    float shape;
  };

  DriverClock& _driver;
  GlProgram _program;
  GLuint _vertexArray = 0;
  GLuint _vertexBuffer = 0;
  std::vector<Vertex> _vertices;
  int _draws = 0;
};

}  // namespace tc
