/*
 * Collects quads as plain triangles in a CPU list and sends them to the GPU in a single draw. Init
 * must succeed, with a GL context current, before the first Flush; Add and AddRect only grow the
 * list. Flush uploads it, draws in the order added and empties it for the next round. Flush itself
 * sets no blend or depth state, so that is up to the caller.
 */
#include "app/quad_batch.h"

#include <cstddef>

namespace tc {

namespace {

// The shape arrives as a float; adding 0.5 before truncating guards against a value just under the
// whole number, and `flat` stops it being interpolated. The attribute locations must match those
// in Init.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = int(aShape + 0.5);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The vShape numbers are QuadShape's values. With uv from 0 to 1, `d` is 0 at the centre, 1 at the
// middle of a side and about 1.41 at a corner, so discs and rings cut the corners off. A soft disc
// at d = 0.5 has alpha 0.5.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
uniform sampler2D uFont;
out vec4 outColor;
void main() {
  float alpha = 1.0;
  float d = length(vUv * 2.0 - 1.0);
  float edge = max(fwidth(d), 1e-4);
  if (vShape == 1) alpha = texture(uFont, vUv).r;
  else if (vShape == 2) alpha = 1.0 - smoothstep(1.0 - edge, 1.0, d);
  else if (vShape == 3) { float t = clamp(1.0 - d, 0.0, 1.0); alpha = t * t * (3.0 - 2.0 * t); }
  else if (vShape == 4) alpha = (1.0 - smoothstep(1.0 - edge, 1.0, d)) * smoothstep(0.78 - edge, 0.78, d);
  if (alpha * vColor.a <= 0.002) discard;
  outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

// The names stay 0 until Init creates them, so a batch whose Init failed or never ran makes no
// delete calls here.
QuadBatch::~QuadBatch() {
  if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
  if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

bool QuadBatch::Init(std::string* error) {
  if (!_program.Build(kVertexShader, kFragmentShader, error)) return false;
  glGenVertexArrays(1, &_vertexArray);
  glGenBuffers(1, &_vertexBuffer);
  glBindVertexArray(_vertexArray);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
  // before the attribute setup.
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
  return true;
}

void QuadBatch::Add(const Vec3 (&corners)[4], Color color, QuadShape shape, Vec2 uvMin, Vec2 uvMax) {
  // Every fragment of a clear quad is discarded, yet each costs its share of the fill: a hidden
  // panel's backdrop covers the whole screen.
  if (color.a <= 0) return;
  // Follows the corner order: corner 1 takes the largest u with the smallest v, corner 3 the
  // reverse.
  const Vec2 uv[4] = {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)};
  const float kind = static_cast<float>(shape);
  // Two triangles: 0 1 2 and 0 2 3.
  for (int index : {0, 1, 2, 0, 2, 3}) _vertices.push_back(Vertex{corners[index], uv[index], color, kind});
}

void QuadBatch::AddRect(Vec2 min, Vec2 max, float z, Color color, QuadShape shape, Vec2 uvMin, Vec2 uvMax) {
  const Vec3 corners[4] = {Vec3(min.x, min.y, z), Vec3(max.x, min.y, z), Vec3(max.x, max.y, z), Vec3(min.x, max.y, z)};
  Add(corners, color, shape, uvMin, uvMax);
}

void QuadBatch::Flush(const Mat4& viewProjection, GLuint fontTexture) {
  // Returns before any GL call, so an empty flush does not count as a draw.
  if (_vertices.empty()) return;
  DriverClock::Scope driver(_driver);
  _program.Use();
  _program.Set("uViewProjection", viewProjection);
  _program.Set("uFont", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  glBindVertexArray(_vertexArray);
  // The vertex array does not restore this binding, and glBufferData writes to whatever is bound
  // here.
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
  ++_draws;
  // Clearing keeps the vector's capacity, so later frames can refill it without allocating.
  _vertices.clear();
}

}  // namespace tc
