// Fullscreen on a bare X server, with no window manager to act on the request: the window must
// really cover the display, so a frame drawn at the size SDL reports fills it to the far corner.
// Runs on a private Xvfb of its own; skipped where there is none.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/desktop/window.h"

namespace tc {
namespace {

constexpr int kDisplayWidth = 1280;
constexpr int kDisplayHeight = 1024;

// An Xvfb on a free display number, for this test alone.
class PrivateXServer {
 public:
  PrivateXServer() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    std::string screen = std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";
    _pid = fork();
    if (_pid == 0) {
      close(pipeEnds[0]);
      std::string fd = std::to_string(pipeEnds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    // The server writes its display number once it accepts clients; nothing comes if it cannot start.
    std::string number;
    char c = 0;
    while (_pid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeEnds[0]);
    if (!number.empty()) _display = ":" + number;
  }
  ~PrivateXServer() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }
  const std::string& Display() const { return _display; }

 private:
  pid_t _pid = -1;
  std::string _display;
};

// Lets SDL see what the X server did.
void PumpFor(int milliseconds) {
  Uint32 end = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
  while (SDL_GetTicks() < end) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
}

// Clears the reported drawable red and reads its far corner back; a window smaller than reported
// has no pixel there, and the read leaves the buffer as it was.
std::array<std::uint8_t, 4> FarCornerAfterRedClear(Window& window, int width, int height) {
  // A swap first, so the GL's buffers have caught up with the window's size.
  window.Swap();
  glViewport(0, 0, width, height);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::array<std::uint8_t, 4> pixel{};
  glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  window.Swap();
  return pixel;
}

TEST(Fullscreen, WithoutAWindowManagerTheWindowCoversTheDisplayAndComesBack) {
  PrivateXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to run a bare X server";
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  std::unique_ptr<Window> window = Window::Create(WindowOptions{}, &error);
  if (!window) GTEST_SKIP() << "no GL window on the private X server: " << error;
  PumpFor(200);

  window->ToggleFullscreen();
  PumpFor(300);
  ASSERT_TRUE(window->Fullscreen());
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  EXPECT_EQ(width, kDisplayWidth);
  EXPECT_EQ(height, kDisplayHeight);
  EXPECT_EQ(FarCornerAfterRedClear(*window, width, height), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));

  window->ToggleFullscreen();
  PumpFor(300);
  EXPECT_FALSE(window->Fullscreen());
  window->DrawableSize(width, height);
  EXPECT_EQ(width, WindowOptions{}.width);
  EXPECT_EQ(height, WindowOptions{}.height);
  EXPECT_EQ(FarCornerAfterRedClear(*window, width, height), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  window.reset();
}

}  // namespace
}  // namespace tc
