// OffscreenView: a scene renderer on a hidden GL context from SDL's offscreen video driver, for
// screenshots, tests and benchmarks on machines without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/window.h"
#include "app/scene_renderer.h"

namespace tc {

class Engine;

class OffscreenView {
 public:
  // Null with the reason when no GL 3.3 context can be made here.
  static std::unique_ptr<OffscreenView> Create(int width, int height, std::string* error);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Draws the engine's scene and waits until the GL has finished it.
  void Render(Engine& engine);
  // The same from a view of the caller's.
  void Render(Engine& engine, const SceneView& view);
  // The last frame, RGBA, top row first.
  std::vector<std::uint8_t> Pixels() const;
  const RenderStats& Stats() const { return _renderer.Stats(); }

 private:
  OffscreenView() = default;

  std::unique_ptr<Window> _window;
  SceneRenderer _renderer;
  int _width = 0;
  int _height = 0;
};

}  // namespace tc
