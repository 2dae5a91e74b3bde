// SceneRenderer: draws the running scene with OpenGL 3.3 — lit meshes in their material colours,
// blob shadows, particles, camera-facing 3D text, and the UI canvases on top.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "app/buried_markers.h"
#include "app/camera_placement.h"
#include "app/driver_clock.h"
#include "app/font.h"
#include "app/gl_program.h"
#include "app/gpu_mesh_cache.h"
#include "app/quad_batch.h"
#include "app/renderer_lookups.h"
#include "app/sight_lines.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui_text.h"

namespace tc {

class Canvas;
class Engine;
class Renderer;
class SkinnedMeshRenderer;
class UiElement;

struct RenderStats {
  // GL draw calls: lit meshes, quad batches (shadows, particles, texts, UI) and buried markers.
  int meshDraws = 0;
  int quadDraws = 0;
  int markerDraws = 0;
  int Draws() const { return meshDraws + quadDraws + markerDraws; }
  // Renderers left out because the view cannot show them.
  int culled = 0;
  // The frame's time on the CPU, and the part of it spent inside GL calls: the rest is the
  // renderer's own work (walking the scene, working out looks and batches, building vertices).
  double frameSeconds = 0;
  double driverSeconds = 0;
  double OwnSeconds() const { return frameSeconds - driverSeconds; }
  // Meshes uploaded because they were new or rebuilt, and the time that took.
  int meshUploads = 0;
  double uploadSeconds = 0;
};

// Where the world is seen from, and whether the UI is drawn over it.
struct SceneView {
  CameraPose pose;
  Mat4 projection{1};
  Color background{0, 0, 0, 1};
  bool drawUi = true;
};

class SceneRenderer {
 public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Needs a current GL 3.3 context. False with a message when the shaders do not build; a missing
  // font only leaves texts undrawn (and says so in `warning`).
  bool Init(std::string* error, std::string* warning);

  // Draws one frame into the bound framebuffer of `width` x `height` pixels, through the main
  // camera.
  void Render(Engine& engine, int width, int height);
  // The same from a view of the caller's (a level designer's picture from above).
  void Render(Engine& engine, int width, int height, const SceneView& view);

  const RenderStats& Stats() const { return _stats; }

 private:
  struct DrawItem {
    const Mesh* mesh;
    const void* key;
    // Where it stands: kept by the lookups, valid for the frame.
    const Mat4* model;
    float depth;
    // Part of a character kept in sight: never cut away, lit with a rim.
    bool kept = false;
    // Standing still: a small mesh goes into a batch that is built once, not every frame.
    bool still = false;
    Color color{1};
    Color emission{0};
  };
  // What a draw call sets besides its mesh: items that agree on all of it can share a call.
  struct DrawLook {
    Mat4 model;
    Color color;
    Color emission;
    bool kept = false;
    bool operator==(const DrawLook&) const = default;
  };
  // The lit program's uniforms set for every mesh, found once when the program is built.
  struct PerDrawUniforms {
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint color = -1;
    GLint emission = -1;
    GLint kept = -1;
  };
  // Small meshes of one material, to be drawn in one call.
  struct PlacedGroup {
    Color color;
    Color emission;
    bool kept = false;
    bool still = false;
    std::vector<GpuMeshCache::Placed> pieces;
  };
  struct BlendedMesh {
    Mesh mesh;
    std::uint64_t sourceVersion = 0;
    std::vector<float> weights;
    std::int64_t lastUsedFrame = 0;
  };

  // Sorts this frame's renderers into opaque and transparent draws, and notes the shadow casters.
  void BeginFrame(int width, int height, Color background);
  void DrawWorld(Engine& engine, const CameraPose& pose, const Mat4& projection, int height);
  void EndFrame();
  // Runs GL state changes on the driver's clock.
  template <class Change>
  void SetDriverState(Change change) {
    DriverClock::Scope driver(_driver);
    change();
  }
  // Only what may show through `viewProjection`: the camera sees a small part of a big level.
  void GatherMeshes(Engine& engine, const CameraPose& pose, const Mat4& projection, const Mat4& viewProjection,
                    int height);
  const Mesh* Blended(const SkinnedMeshRenderer& renderer, const Mesh& source);
  // Whether draws must keep the items' order: blended ones do, opaque ones behind a depth test not.
  enum class Order { AsListed, Free };
  // A run of items that look alike goes down as one call. Free to reorder, small meshes that draw
  // alone are drawn last, one call for each material.
  void DrawMeshes(const std::vector<DrawItem>& items, const Mat4& viewProjection, Order order);
  void Place(const DrawItem& item, const DrawLook& look);
  void Draw(const GpuMeshCache::Entry& gpu, const DrawLook& look);
  static DrawLook LookOf(const DrawItem& item);
  // Buried things through the ground over the opaque world, with their glints.
  void DrawBuriedMarkers(const Mat4& viewProjection, Vec3 right, Vec3 up);
  // Under the renderers GatherMeshes found casting a blob shadow.
  void AddBlobShadows();
  void AddParticles(Engine& engine, Vec3 right, Vec3 up);
  void AddWorldTexts(Engine& engine, Vec3 right, Vec3 up);
  // Each line is placed within `width` around the origin as `alignment` says.
  void AddText(std::string_view text, Vec3 origin, Vec3 right, Vec3 up, float lineHeight, TextAlignment alignment,
               float width, Color color);
  void DrawUi(Engine& engine, int width, int height);

  // First: the parts below add their GL time to it.
  DriverClock _driver;
  GlProgram _litProgram;
  SightLines _sight;
  BuriedMarkers _markers;
  PerDrawUniforms _perDraw;
  GpuMeshCache _meshes;
  RendererLookups _lookups;
  QuadBatch _quads;
  std::unique_ptr<Font> _font;
  GLuint _fontTexture = 0;
  RenderStats _stats;
  std::int64_t _frame = 0;
  std::chrono::steady_clock::time_point _frameStarted;

  std::vector<DrawItem> _opaque;
  std::vector<DrawItem> _transparent;
  std::vector<const Renderer*> _shadowCasters;
  std::unordered_map<const void*, BlendedMesh> _blended;
  // Scratch lists, kept between frames so drawing allocates nothing once warmed up.
  std::vector<GlyphQuad> _glyphs;
  std::vector<const Mesh*> _batch;
  std::vector<DrawLook> _looks;
  // The groups in use this pass are the first `_placedGroupsUsed`; the rest keep their room.
  std::vector<PlacedGroup> _placedGroups;
  size_t _placedGroupsUsed = 0;
  std::vector<Canvas*> _canvases;
  std::vector<UiElement*> _uiElements;
};

}  // namespace tc
