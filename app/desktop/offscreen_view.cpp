/*
 * Draws scenes into a hidden window's framebuffer and reads them back as pixels.
 */
#include "app/desktop/offscreen_view.h"

#include <epoxy/gl.h>

#include "app/screenshot.h"
#include "engine/core/engine.h"

namespace tc {

std::unique_ptr<OffscreenView> OffscreenView::Create(int width, int height, std::string* error) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  auto view = std::unique_ptr<OffscreenView>(new OffscreenView());
  view->_window = Window::Create(options, error);
  if (!view->_window) return nullptr;
  // Frames are sized by what the window reports, which need not be the size asked for.
  view->_window->DrawableSize(view->_width, view->_height);
  std::string warning;
  // The renderer starts only once the window has made its GL context. A warning from it is
  // dropped; only an error reaches the caller.
  if (!view->_renderer.Init(error, &warning)) return nullptr;
  return view;
}

void OffscreenView::Render(Engine& engine) {
  engine.SetScreen(Screen{_width, _height});
  _renderer.Render(engine, _width, _height);
  glFinish();
}

void OffscreenView::Render(Engine& engine, const SceneView& view) {
  // The engine gets the frame's size first, so that whatever it derives from its screen matches
  // what is drawn.
  engine.SetScreen(Screen{_width, _height});
  _renderer.Render(engine, _width, _height, view);
  glFinish();
}

std::vector<std::uint8_t> OffscreenView::Pixels() const { return ReadFramebuffer(_width, _height); }

}  // namespace tc
