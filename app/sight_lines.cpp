#include "app/sight_lines.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/keep_in_sight.h"
#include "engine/render/renderer.h"

namespace tc {

namespace {

// The cut is a tube along the line of sight from each character to the camera: full near the line,
// dithered out toward its rim, so a wall in front shows a clean window with a soft edge. It takes
// only what stands above the character's feet, so the floor it walks on never goes.
const char* kSightShader = R"(
uniform vec3 uCameraPosition;
uniform int uKeptCount;
uniform vec4 uKeptCentre[8];
uniform vec4 uKeptFeet[8];
float Cut(vec3 world) {
  float cut = 0.0;
  for (int i = 0; i < 8; ++i) {
    if (i >= uKeptCount) break;
    if (world.y < uKeptFeet[i].y + 0.05) continue;
    vec3 centre = uKeptCentre[i].xyz;
    float radius = uKeptCentre[i].w;
    vec3 toCamera = normalize(uCameraPosition - centre);
    vec3 offset = world - centre;
    float along = dot(offset, toCamera);
    // Clear of the character's own body: only what stands between it and the camera.
    if (along < radius * 0.2) continue;
    float across = length(offset - toCamera * along);
    cut = max(cut, 1.0 - smoothstep(radius * 0.55, radius, across));
  }
  return cut;
}
const float kBayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
bool Dithered(float amount) {
  vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
  float threshold = (kBayer[int(cell.y) * 4 + int(cell.x)] + 0.5) / 16.0;
  return amount > threshold;
}
)";

}  // namespace

const char* SightLines::ShaderSource() { return kSightShader; }

void SightLines::Gather(Engine& engine, Vec3 cameraPosition) {
  _camera = cameraPosition;
  _count = 0;
  _characters.Clear();
  _kept.clear();
  for (KeepInSight* character : engine.EachActive<KeepInSight>()) _kept.push_back(character);
  std::vector<KeepInSight*>& kept = _kept;
  // The nearest first: with more characters than the shader takes, those in front of the camera.
  auto distance = [&](const KeepInSight* k) { return glm::length(k->Centre() - cameraPosition); };
  std::sort(kept.begin(), kept.end(),
            [&](const KeepInSight* a, const KeepInSight* b) { return distance(a) < distance(b); });
  for (const KeepInSight* character : kept) {
    _characters.Add(character->GetNode());
    if (_count == kMostKept) continue;
    _centres[_count] = Vec4(character->Centre(), character->Radius());
    _feet[_count] = Vec4(character->Feet(), 0);
    ++_count;
  }
  _characters.Sort();
}

bool SightLines::Keeps(const Node& node) const { return _characters.Holds(node); }

void SightLines::SetUniforms(GlProgram& program) const {
  program.Set("uCameraPosition", _camera);
  program.Set("uKeptCount", _count);
  if (_count == 0) return;
  GlProgram::Set(program.Location("uKeptCentre"), _centres, _count);
  GlProgram::Set(program.Location("uKeptFeet"), _feet, _count);
}

}  // namespace tc
