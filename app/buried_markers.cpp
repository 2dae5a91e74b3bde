#include "app/buried_markers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/see_through_marker.h"

namespace tc {

namespace {

// The fill pushes nothing out; the outline pushes every vertex out along its normal by a number of
// pixels, so it rims the shape at the same width near and far.
const char* kMarkerVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec2 uPixel;
uniform float uOutlinePixels;
out vec3 vNormal;
void main() {
  vec4 clip = uViewProjection * vec4(aPosition, 1.0);
  vec2 outward = (uViewProjection * vec4(aNormal, 0.0)).xy;
  float length2 = dot(outward, outward);
  if (length2 > 0.0) clip.xy += outward * inversesqrt(length2) * uPixel * uOutlinePixels * clip.w;
  vNormal = aNormal;
  gl_Position = clip;
}
)";

const char* kMarkerFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
out vec4 outColor;
void main() {
  // A hint of shape: faces turned up a little brighter than those turned aside.
  float shade = 0.8 + 0.2 * abs(normalize(vNormal).y);
  outColor = vec4(uColor.rgb * shade, uColor.a);
}
)";

// Slots of the mesh cache's placed batches, clear of those the world's own draws use.
constexpr size_t kOutlineSlot = size_t{1} << 20;
constexpr size_t kFirstFillSlot = kOutlineSlot + 1;
// Dark enough to stand out on every ground kind, the light ones and the dark alike.
const Color kOutlineColor(0.06f, 0.05f, 0.04f, 0.9f);
constexpr float kOutlinePixelsAt960 = 3.5f;
// One pulse every this many seconds; the glint flashes once in each.
constexpr double kPulseSeconds = 1.6;
constexpr float kGlintSize = 1.1f;

// 0 to 1 and back once a pulse, shifted per marker so they do not all flash together.
float Pulse(double time, size_t index) {
  double phase = time / kPulseSeconds + static_cast<double>(index) * 0.37;
  return static_cast<float>(0.5 - 0.5 * std::cos(phase * 2 * 3.14159265358979));
}

}  // namespace

bool BuriedMarkers::Init(std::string* error) {
  return _program.Build(kMarkerVertexShader, kMarkerFragmentShader, error);
}

void BuriedMarkers::Gather(Engine& engine) {
  _time = engine.GetTime().time;
  _models.Clear();
  _glints.clear();
  _pieces.clear();
  for (const SeeThroughMarker* marker : engine.EachActive<SeeThroughMarker>()) {
    const Node* model = marker->ShownModel();
    if (!model) continue;
    _models.Add(*model);
    _glints.push_back(model->Position());
  }
  _models.Sort();
}

void BuriedMarkers::Offer(const Renderer& renderer, const Node& node, const Mesh& mesh) {
  if (!_models.Holds(node)) return;
  const Material* material = renderer.DrawnMaterial();
  _pieces.push_back(Piece{&mesh, node.LocalToWorld(), material ? material->GetColor() : Color(1)});
}

int BuriedMarkers::Draw(GpuMeshCache& meshes, const Mat4& viewProjection, Vec2 viewport, std::int64_t frame, Vec3 right,
                        Vec3 up, QuadBatch& glints) {
  if (_pieces.empty()) return 0;
  {
    DriverClock::Scope driver(_driver);
    _program.Use();
    _program.Set("uViewProjection", viewProjection);
    _program.Set("uPixel", Vec2(2.0f) / glm::max(viewport, Vec2(1)));
    // Only where the opaque world hides them: what lies in the open draws as it is.
    glDepthFunc(GL_GREATER);
  }
  float outline = kOutlinePixelsAt960 * std::max(0.5f, viewport.y / 960.0f);
  float pulse = Pulse(_time, 0);
  DrawPieces(meshes, kOutlineSlot, frame, nullptr, kOutlineColor, outline);
  // One fill per colour, brightened with the pulse: a gold key, an icy frost trap, a black bomb.
  _colours.clear();
  for (const Piece& piece : _pieces) {
    if (std::find(_colours.begin(), _colours.end(), piece.color) == _colours.end()) _colours.push_back(piece.color);
  }
  for (size_t i = 0; i < _colours.size(); ++i) {
    Color lit = glm::mix(_colours[i], Color(1), 0.1f + 0.3f * pulse);
    lit.a = 1;
    DrawPieces(meshes, kFirstFillSlot + i, frame, &_colours[i], lit, 0);
  }
  {
    DriverClock::Scope driver(_driver);
    glDepthFunc(GL_LESS);
  }
  for (size_t i = 0; i < _glints.size(); ++i) {
    float flash = std::pow(Pulse(_time, i), 6.0f);
    if (flash < 0.02f) continue;
    Vec3 r = right * (kGlintSize * 0.5f);
    Vec3 u = up * (kGlintSize * 0.5f);
    Vec3 at = _glints[i];
    const Vec3 corners[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
    glints.Add(corners, Color(1, 1, 0.92f, 0.85f * flash), QuadShape::SoftDisc);
  }
  // The outline, then a fill for each colour.
  return static_cast<int>(1 + _colours.size());
}

void BuriedMarkers::DrawPieces(GpuMeshCache& meshes, size_t slot, std::int64_t frame, const Color* only, Color color,
                               float outlinePixels) {
  _placed.clear();
  for (const Piece& piece : _pieces) {
    if (!only || piece.color == *only) _placed.push_back(GpuMeshCache::Placed{piece.mesh, piece.model});
  }
  const GpuMeshCache::Entry& entry = meshes.GetPlacedBatch(_placed, slot, frame);
  DriverClock::Scope driver(_driver);
  _program.Set("uOutlinePixels", outlinePixels);
  _program.Set("uColor", color);
  glBindVertexArray(entry.vertexArray);
  glDrawElements(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace tc
