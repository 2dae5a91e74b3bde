#include "app/scene_renderer.h"

#include <string>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_3d.h"
#include "engine/render/view_frustum.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace tc {

namespace {

const char* kLitVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragmentHead = R"(#version 330 core
)";

// One directional light and an ambient from the sky above and the ground below; the emission adds
// on top, unlit. A kept character gets a rim of light and is never cut; everything else is cut
// away where it hides one.
const char* kLitFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uKept;
out vec4 outColor;
void main() {
  if (uKept < 0.5 && Dithered(Cut(vWorld))) discard;
  vec3 n = normalize(vNormal);
  // Seen from behind (an open mesh's inside): light the side we look at.
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 ambient = uAmbient * mix(0.62, 1.08, n.y * 0.5 + 0.5);
  vec3 lit = uColor.rgb * (ambient + uLightColor * diffuse) + uEmission;
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 2.0) * uKept;
  lit += vec3(1.0, 0.96, 0.88) * rim * 0.6;
  outColor = vec4(lit, uColor.a);
}
)";

// The sun: turned 50 degrees down and 30 to the left, the way most engines light a new scene.
const Vec3 kToLight = -(QuatFromEuler(Vec3(50, -30, 0)) * axis::Forward);
const Vec3 kLightColor(0.8f, 0.77f, 0.7f);
const Vec3 kAmbient(0.4f, 0.43f, 0.5f);
const Color kNoCameraColor(0.1f, 0.1f, 0.12f, 1);
// Blob shadows lie on the floor under what casts them, and fade out over this height above it.
constexpr float kShadowFadeHeight = 6;
constexpr float kShadowAlpha = 0.5f;
// Frames a skinned mesh may go undrawn before its blended copy is dropped.
constexpr std::int64_t kUnusedFrames = 120;
// Meshes in one draw call at most: a terrain block rebuilt uploads its batch again, so a batch
// stays small enough for that to cost little. Software GL pays for every call, far more than this.
constexpr size_t kMostBatched = 64;
// Meshes this small that draw alone are moved into the world on the CPU and drawn with the others
// of their material in one call. The round primitives have a few hundred vertices at full detail.
constexpr size_t kMostPlacedVertices = 1024;

// How big a thing shows on screen, for the detail its primitive is drawn at.
class ScreenSizes {
 public:
  ScreenSizes(const Mat4& projection, int height)
      : _pixelsPerUnit(std::abs(projection[1][1]) * static_cast<float>(height) * 0.5f),
        _perspective(projection[3][3] == 0) {}

  // Pixels across for `worldSize` at `depth` in front of the camera.
  float Diameter(float worldSize, float depth) const {
    if (!_perspective) return worldSize * _pixelsPerUnit;
    return depth > 0 ? worldSize * _pixelsPerUnit / depth : 0;
  }

 private:
  float _pixelsPerUnit;  // at a depth of one in perspective, at every depth in orthographic
  bool _perspective;
};

const Mesh* MeshOf(const RendererLookups::Details& details, const ScreenSizes& sizes, float depth) {
  if (details.sharedMesh) return details.sharedMesh;
  if (details.primitive == PrimitiveShape::None) return nullptr;
  return &PrimitiveMesh(details.primitive, DetailForScreenSize(sizes.Diameter(details.primitiveSize, depth)));
}

QuadShape ShapeOfSprite(const std::string& sprite) {
  if (sprite == "Circle") return QuadShape::Disc;
  if (sprite == "Ring") return QuadShape::Ring;
  if (sprite == "Glow") return QuadShape::SoftDisc;
  return QuadShape::Solid;
}

// Whether a box of `half` its size around `centre` overlaps a screen of `size` pixels.
bool OnScreen(Vec2 centre, Vec2 half, Vec2 size) {
  return centre.x + half.x >= 0 && centre.x - half.x <= size.x && centre.y + half.y >= 0 && centre.y - half.y <= size.y;
}

// Where a line of `lineWidth` starts, measured from the centre of a box `width` wide.
float LineStart(TextAlignment alignment, float lineWidth, float width) {
  switch (alignment) {
    case TextAlignment::Left:
      return -width * 0.5f;
    case TextAlignment::Right:
      return width * 0.5f - lineWidth;
    case TextAlignment::Center:
      break;
  }
  return -lineWidth * 0.5f;
}

}  // namespace

SceneRenderer::SceneRenderer() : _markers(_driver), _meshes(_driver), _quads(_driver) {}

SceneRenderer::~SceneRenderer() {
  if (_fontTexture) glDeleteTextures(1, &_fontTexture);
}

bool SceneRenderer::Init(std::string* error, std::string* warning) {
  std::string litFragment = std::string(kLitFragmentHead) + SightLines::ShaderSource() + kLitFragmentBody;
  if (!_litProgram.Build(kLitVertexShader, litFragment.c_str(), error)) return false;
  _perDraw =
      PerDrawUniforms{_litProgram.Location("uModel"), _litProgram.Location("uNormalMatrix"),
                      _litProgram.Location("uColor"), _litProgram.Location("uEmission"), _litProgram.Location("uKept")};
  if (!_markers.Init(error)) return false;
  if (!_quads.Init(error)) return false;
  _font = Font::Load(warning);
  glGenTextures(1, &_fontTexture);
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (_font) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font->AtlasSize(), _font->AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 _font->Atlas().data());
  } else {
    const std::uint8_t blank = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void SceneRenderer::Render(Engine& engine, int width, int height) {
  Camera* camera = engine.FindFirst<Camera>();
  std::optional<CameraPose> pose = MainCameraPose(engine);
  BeginFrame(width, height, camera ? camera->BackgroundColor() : kNoCameraColor);
  if (camera && pose) {
    float aspect = static_cast<float>(std::max(1, width)) / static_cast<float>(std::max(1, height));
    DrawWorld(engine, *pose, ProjectionMatrix(*camera, aspect), std::max(1, height));
  }
  DrawUi(engine, std::max(1, width), std::max(1, height));
  EndFrame();
}

void SceneRenderer::Render(Engine& engine, int width, int height, const SceneView& view) {
  BeginFrame(width, height, view.background);
  DrawWorld(engine, view.pose, view.projection, std::max(1, height));
  if (view.drawUi) DrawUi(engine, std::max(1, width), std::max(1, height));
  EndFrame();
}

void SceneRenderer::BeginFrame(int width, int height, Color background) {
  _frameStarted = std::chrono::steady_clock::now();
  ++_frame;
  _meshes.ResetCounters();
  _quads.ResetCounters();
  _driver.Reset();
  _stats = RenderStats{};
  DriverClock::Scope driver(_driver);
  glViewport(0, 0, std::max(1, width), std::max(1, height));
  glDisable(GL_CULL_FACE);
  // A front face winds clockwise on screen: our space is left-handed and so is the projection.
  glFrontFace(GL_CW);
  glClearColor(background.r, background.g, background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::DrawWorld(Engine& engine, const CameraPose& pose, const Mat4& projection, int height) {
  Mat4 viewProjection = projection * ViewMatrix(pose);
  _sight.Gather(engine, pose.position);
  _markers.Gather(engine);
  GatherMeshes(engine, pose, projection, viewProjection, height);
  SetDriverState([] {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
  });
  DrawMeshes(_opaque, viewProjection, Order::Free);
  Vec3 right = pose.rotation * axis::Right;
  Vec3 up = pose.rotation * axis::Up;
  DrawBuriedMarkers(viewProjection, right, up);

  // Shadows, transparent meshes, particles and texts blend over the opaque world and leave the
  // depth buffer alone, so they never hide one another by the order they happen to draw in.
  SetDriverState([] {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
  });
  AddBlobShadows();
  _quads.Flush(viewProjection, _fontTexture);
  SetDriverState([] { glDisable(GL_POLYGON_OFFSET_FILL); });
  DrawMeshes(_transparent, viewProjection, Order::AsListed);
  AddParticles(engine, right, up);
  AddWorldTexts(engine, right, up);
  _quads.Flush(viewProjection, _fontTexture);
  SetDriverState([] { glDepthMask(GL_TRUE); });
}

void SceneRenderer::EndFrame() {
  _meshes.Trim(_frame);
  std::erase_if(_blended, [this](const auto& entry) { return _frame - entry.second.lastUsedFrame > kUnusedFrames; });
  _stats.meshUploads = _meshes.Uploads();
  _stats.uploadSeconds = _meshes.UploadSeconds();
  _stats.quadDraws = _quads.Draws();
  _stats.driverSeconds = _driver.Seconds();
  _stats.frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStarted).count();
}

void SceneRenderer::GatherMeshes(Engine& engine, const CameraPose& pose, const Mat4& projection,
                                 const Mat4& viewProjection, int height) {
  _opaque.clear();
  _transparent.clear();
  _shadowCasters.clear();
  Vec3 forward = pose.rotation * axis::Forward;
  ScreenSizes sizes(projection, height);
  ViewFrustum frustum(viewProjection);
  std::vector<RendererLookups::Lookup>& lookups = _lookups.Refresh(engine.FindModule<RenderWorld>(), _frame);
  for (size_t i = 0; i < lookups.size(); ++i) {
    const RendererLookups::Lookup& lookup = lookups[i];
    if (lookup.blobShadow) _shadowCasters.push_back(lookup.renderer);
    if (lookup.bounded && !frustum.MayShow(lookup.bounds)) {
      ++_stats.culled;
      continue;
    }
    RendererLookups::Details& details = _lookups.DetailsOf(i);
    float depth = glm::dot(details.position - pose.position, forward);
    const Mesh* mesh = MeshOf(details, sizes, depth);
    if (!mesh || mesh->Triangles().empty()) continue;
    const void* key = mesh;
    // Does it bend its mesh by blend shapes? Asked of the mesh first, as most have none.
    const SkinnedMeshRenderer* skinned = mesh->BlendShapeCount() > 0 ? details.skinned : nullptr;
    if (skinned) {
      mesh = Blended(*skinned, *mesh);
      key = skinned;
    }
    RendererLookups::Colours colours = RendererLookups::ColoursOf(details);
    if (colours.color.a <= 0) continue;
    const Renderer& renderer = *lookup.renderer;
    _markers.Offer(renderer, *details.node, *mesh);
    (colours.color.a < 1 ? _transparent : _opaque)
        .push_back(DrawItem{mesh, key, &details.model, depth, _sight.Keeps(*details.node), lookup.still, colours.color,
                            colours.emission});
  }
  // Far to near, so what lies behind shows through what lies in front.
  std::sort(_transparent.begin(), _transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

const Mesh* SceneRenderer::Blended(const SkinnedMeshRenderer& renderer, const Mesh& source) {
  BlendedMesh& blended = _blended[&renderer];
  blended.lastUsedFrame = _frame;
  const std::vector<float>& weights = renderer.BlendShapeWeights();
  bool anyWeight = std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0; });
  if (!anyWeight) return &source;
  if (blended.sourceVersion == source.Version() && blended.weights == weights) return &blended.mesh;
  std::vector<Vec3> vertices = source.Vertices();
  for (int shape = 0; shape < source.BlendShapeCount() && shape < static_cast<int>(weights.size()); ++shape) {
    float weight = weights[static_cast<size_t>(shape)] / 100.0f;
    if (weight == 0) continue;
    const std::vector<Vec3>& deltas = source.BlendShapeDeltas(shape);
    for (size_t i = 0; i < vertices.size() && i < deltas.size(); ++i) vertices[i] += deltas[i] * weight;
  }
  blended.mesh.SetVertices(std::move(vertices));
  blended.mesh.SetTriangles(source.Triangles());
  blended.mesh.RecalculateNormals();
  blended.sourceVersion = source.Version();
  blended.weights = weights;
  return &blended.mesh;
}

void SceneRenderer::DrawMeshes(const std::vector<DrawItem>& items, const Mat4& viewProjection, Order order) {
  if (items.empty()) return;
  SetDriverState([this, &viewProjection] {
    _litProgram.Use();
    _litProgram.Set("uViewProjection", viewProjection);
    _litProgram.Set("uToLight", kToLight);
    _litProgram.Set("uLightColor", kLightColor);
    _litProgram.Set("uAmbient", kAmbient);
    _sight.SetUniforms(_litProgram);
  });
  _placedGroupsUsed = 0;
  // Each item's look once: the batching below compares every item with the one before it.
  _looks.clear();
  for (const DrawItem& item : items) _looks.push_back(LookOf(item));
  for (size_t first = 0; first < items.size();) {
    const DrawItem& item = items[first];
    const DrawLook& look = _looks[first];
    // The items after it that look the same (a level's terrain blocks) go down in the same call.
    size_t end = first + 1;
    while (end < items.size() && end - first < kMostBatched && _looks[end] == look) ++end;
    bool small = item.mesh->Vertices().size() <= kMostPlacedVertices;
    if (end - first == 1 && small && order == Order::Free) {
      Place(item, look);
    } else if (end - first == 1) {
      Draw(_meshes.Get(*item.mesh, item.key, _frame), look);
    } else {
      _batch.clear();
      for (size_t i = first; i < end; ++i) _batch.push_back(items[i].mesh);
      Draw(_meshes.GetBatch(_batch, item.key, _frame), look);
    }
    first = end;
  }
  for (size_t slot = 0; slot < _placedGroupsUsed; ++slot) {
    const PlacedGroup& group = _placedGroups[slot];
    Draw(_meshes.GetPlacedBatch(group.pieces, slot, _frame),
         DrawLook{Mat4(1), group.color, group.emission, group.kept});
  }
}

void SceneRenderer::Place(const DrawItem& item, const DrawLook& look) {
  auto used = _placedGroups.begin() + static_cast<long>(_placedGroupsUsed);
  // What stands still is kept apart from what moves, so its batch is built once.
  auto group = std::find_if(_placedGroups.begin(), used, [&look, &item](const PlacedGroup& candidate) {
    return candidate.color == look.color && candidate.emission == look.emission && candidate.kept == look.kept &&
           candidate.still == item.still;
  });
  if (group == used) {
    if (_placedGroupsUsed == _placedGroups.size()) _placedGroups.emplace_back();
    group = _placedGroups.begin() + static_cast<long>(_placedGroupsUsed++);
    group->color = look.color;
    group->emission = look.emission;
    group->kept = look.kept;
    group->still = item.still;
    group->pieces.clear();
  }
  group->pieces.push_back(GpuMeshCache::Placed{item.mesh, look.model});
}

void SceneRenderer::Draw(const GpuMeshCache::Entry& gpu, const DrawLook& look) {
  DriverClock::Scope driver(_driver);
  GlProgram::Set(_perDraw.model, look.model);
  GlProgram::Set(_perDraw.normalMatrix, glm::transpose(glm::inverse(glm::mat3(look.model))));
  GlProgram::Set(_perDraw.color, look.color);
  GlProgram::Set(_perDraw.emission, Vec3(look.emission));
  GlProgram::Set(_perDraw.kept, look.kept ? 1.0f : 0.0f);
  glBindVertexArray(gpu.vertexArray);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  ++_stats.meshDraws;
}

SceneRenderer::DrawLook SceneRenderer::LookOf(const DrawItem& item) {
  return DrawLook{*item.model, item.color, item.emission, item.kept};
}

void SceneRenderer::DrawBuriedMarkers(const Mat4& viewProjection, Vec3 right, Vec3 up) {
  GLint viewport[4] = {};
  SetDriverState([&viewport] {
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  });
  _stats.markerDraws +=
      _markers.Draw(_meshes, viewProjection, Vec2(viewport[2], viewport[3]), _frame, right, up, _quads);
  // The glints shine over the ground that hides what they mark.
  SetDriverState([] { glDisable(GL_DEPTH_TEST); });
  _quads.Flush(viewProjection, _fontTexture);
  SetDriverState([] {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  });
}

void SceneRenderer::AddBlobShadows() {
  for (const Renderer* renderer : _shadowCasters) {
    const Node& node = renderer->GetNode();
    Vec3 position = node.Position();
    // A thing stands where its outermost object does: a digger on the floor of its tunnel.
    const Node* root = &node;
    while (root->Parent()) root = root->Parent();
    float ground = root->Position().y;
    float height = position.y - ground;
    if (height < -0.01f || height > kShadowFadeHeight) continue;
    Vec3 scale = node.LossyScale();
    // About the object's footprint: primitives are a unit across.
    float radius = 0.6f * std::max(std::abs(scale.x), std::abs(scale.z));
    float alpha = kShadowAlpha * (1 - std::max(0.0f, height) / kShadowFadeHeight);
    float y = ground + 0.01f;
    const Vec3 corners[4] = {
        Vec3(position.x - radius, y, position.z - radius), Vec3(position.x + radius, y, position.z - radius),
        Vec3(position.x + radius, y, position.z + radius), Vec3(position.x - radius, y, position.z + radius)};
    _quads.Add(corners, Color(0, 0, 0, alpha), QuadShape::SoftDisc);
  }
}

void SceneRenderer::AddParticles(Engine& engine, Vec3 right, Vec3 up) {
  for (ParticleSystem* system : engine.EachActive<ParticleSystem>()) {
    const Particle* particles = system->Particles();
    for (int i = 0; i < system->ParticleCount(); ++i) {
      const Particle& particle = particles[i];
      Vec3 r = right * (particle.size * 0.5f);
      Vec3 u = up * (particle.size * 0.5f);
      const Vec3 corners[4] = {particle.position - r - u, particle.position + r - u, particle.position + r + u,
                               particle.position - r + u};
      _quads.Add(corners, particle.color, QuadShape::Disc);
    }
  }
}

void SceneRenderer::AddText(std::string_view text, Vec3 origin, Vec3 right, Vec3 up, float lineHeight,
                            TextAlignment alignment, float width, Color color) {
  if (!_font || text.empty() || lineHeight <= 0) return;
  size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  // Lines stack downward from a top edge chosen so the block is centred on the origin.
  float top = lineHeight * static_cast<float>(lineCount) * 0.5f;
  size_t start = 0;
  for (size_t line = 0; line < lineCount; ++line) {
    size_t end = text.find('\n', start);
    std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    _glyphs.clear();
    float lineWidth = _font->LayOutLine(part, lineHeight, _glyphs);
    float x = LineStart(alignment, lineWidth, width);
    float baseline = top - lineHeight * static_cast<float>(line + 1) + lineHeight * _font->BaselineFraction();
    for (const GlyphQuad& glyph : _glyphs) {
      auto at = [&](float gx, float gy) { return origin + right * (x + gx) + up * (baseline + gy); };
      const Vec3 corners[4] = {at(glyph.min.x, glyph.max.y), at(glyph.max.x, glyph.max.y), at(glyph.max.x, glyph.min.y),
                               at(glyph.min.x, glyph.min.y)};
      _quads.Add(corners, color, QuadShape::Glyph, glyph.uvMin, glyph.uvMax);
    }
  }
}

void SceneRenderer::AddWorldTexts(Engine& engine, Vec3 right, Vec3 up) {
  for (Text3D* text : engine.EachActive<Text3D>()) {
    float lineHeight = text->Size() * std::abs(text->GetNode().LossyScale().y);
    // A world text is a billboard centred on its object.
    AddText(text->Text(), text->GetNode().Position(), right, up, lineHeight, TextAlignment::Center, 0,
            text->GetColor());
  }
}

void SceneRenderer::DrawUi(Engine& engine, int width, int height) {
  Screen screen{width, height};
  CanvasMapping mapping = CanvasMapping::ForScreen(screen);
  // Panels wait far off the screen for their turn: nothing of them is laid out meanwhile.
  const Vec2 screenSize(width, height);
  Canvas::InDrawOrder(engine, _canvases);
  for (Canvas* canvas : _canvases) {
    _uiElements.clear();
    canvas->CollectElements(_uiElements);
    for (UiElement* element : _uiElements) {
      CanvasRect rect = element->GetCanvasRect();
      Vec2 centre = mapping.ToScreen(rect.centre);
      Vec2 half = glm::abs(rect.size) * mapping.scale * 0.5f;
      if (auto* image = dynamic_cast<UiImage*>(element)) {
        if (!OnScreen(centre, half, screenSize)) continue;
        Vec2 min = centre - half;
        Vec2 max = centre + half;
        Vec2 uvMax(1);
        if (image->Filled()) {
          float fill = std::clamp(image->FillAmount(), 0.0f, 1.0f);
          max.x = min.x + (max.x - min.x) * fill;
          uvMax.x = fill;
        }
        if (max.x > min.x)
          _quads.AddRect(min, max, 0, image->GetColor(), ShapeOfSprite(image->Sprite()), Vec2(0), uvMax);
      } else if (auto* text = dynamic_cast<UiText*>(element)) {
        float nodeScale = text->Size().y != 0 ? std::abs(rect.size.y / text->Size().y) : 1;
        float lineHeight = text->FontSize() * nodeScale * mapping.scale;
        // No glyph is twice as wide as its line is high (and a character takes at least a byte):
        // a line can stray from its box by no more than that.
        float reach = 2 * lineHeight * static_cast<float>(text->Text().size());
        if (!OnScreen(centre, glm::max(half, Vec2(reach)), screenSize)) continue;
        AddText(text->Text(), Vec3(centre, 0), axis::Right, axis::Up, lineHeight, text->Alignment(), half.x * 2,
                text->GetColor());
      }
    }
  }
  if (_quads.Empty()) return;
  SetDriverState([] {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  });
  Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  _quads.Flush(pixels, _fontTexture);
}

}  // namespace tc
