// Window: the SDL window with its OpenGL 3.3 core context — on screen, or off screen through
// SDL's offscreen video driver, which needs no display.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace tc {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool offscreen = false;
  std::string title = "Tunnel Crown";
};

class Window {
 public:
  // Null with the reason in `error` when SDL's video or a GL 3.3 context cannot be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // The size the GL draws at, in pixels, and the window's size in its own coordinates (the two
  // differ on high-density screens; pointer events come in window coordinates).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  bool Fullscreen() const;
  // Fills the window's display, or goes back to where and how large the window was before.
  void ToggleFullscreen();
  void Swap();
  void SetTitle(const std::string& title);

 private:
  Window() = default;
  void EnterFullscreen();
  void LeaveFullscreen();

  struct Place {
    int x = 0, y = 0, width = 0, height = 0;
  };

  SDL_Window* _window = nullptr;
  // Where the window was before it went fullscreen.
  Place _windowed;
  void* _context = nullptr;
  bool _ownsVideo = false;
};

// Whether a window could be shown here: a display server is named in the environment.
bool DisplayAvailable();

}  // namespace tc
