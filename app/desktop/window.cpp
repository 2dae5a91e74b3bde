#include "app/desktop/window.h"

#include <cstdlib>

#include <SDL.h>

namespace tc {

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // The driver is picked when video starts, so it is named before.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
  auto window = std::unique_ptr<Window>(new Window());
  window->_ownsVideo = true;
  // Did SDL fall back to a driver without a screen? A window nobody sees would run forever, unless
  // that driver is what the developer asked SDL for.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool screenless = driver == "offscreen" || driver == "dummy";
  if (!options.offscreen && screenless && !(asked && driver == asked)) {
    if (error) *error = "no display to show a window on";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!window->_window) return fail("no window");
  window->_context = SDL_GL_CreateContext(window->_window);
  if (!window->_context) return fail("no OpenGL 3.3 core context");
  // Wait for the screen's refresh on screen; off screen there is nothing to wait for.
  SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
  return window;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

bool Window::Fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
  if (Fullscreen()) {
    LeaveFullscreen();
  } else {
    EnterFullscreen();
  }
}

void Window::EnterFullscreen() {
  SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
  SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
  // Without a window manager nobody acts on the fullscreen request: the window would keep its
  // size while SDL reports the display's. So it first covers its display itself.
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_window), &display) == 0) {
    SDL_SetWindowPosition(_window, display.x, display.y);
    SDL_SetWindowSize(_window, display.w, display.h);
  }
  SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::LeaveFullscreen() {
  SDL_SetWindowFullscreen(_window, 0);
  SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
  SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

}  // namespace tc
