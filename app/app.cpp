#include "app/app.h"

#include <chrono>
#include <optional>
#include <sstream>

#include <SDL.h>

#include "app/app_core.h"
#include "app/desktop/offscreen_view.h"
#include "app/desktop/pointer_input.h"
#include "app/desktop/sdl_audio_output.h"
#include "app/desktop/window.h"
#include "app/map_picture.h"
#include "app/run_replay.h"
#include "app/scene_renderer.h"
#include "app/screen_caption.h"
#include "app/screenshot.h"
#include "autoplay/level_session.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/replay_saving.h"
#include "game/ui/pause_panel.h"

namespace tc {

namespace {

// How long the line saying where a replay went stays on screen.
constexpr std::chrono::seconds kSavedNoticeShown{4};

int RunScreenshot(const AppOptions& options, std::ostream& out, std::ostream& err) {
  RunnerOptions runnerOptions = RunnerOptionsFor(options);
  std::string error;
  auto view = OffscreenView::Create(runnerOptions.screen.width, runnerOptions.screen.height, &error);
  if (!view) {
    err << "tunnelcrown: cannot render off screen (" << error << ")\n";
    return 1;
  }
  runnerOptions.screen = Screen{view->Width(), view->Height()};
  HeadlessRunner runner(runnerOptions);
  if (!LoadFirstScene(runner, options, err)) return 1;
  Engine& engine = runner.GetEngine();
  // With --autoplay the bot plays up to the moment of the picture.
  std::optional<AutoplayBot> bot;
  if (options.autoplay) bot.emplace(engine, BotSettingsFor(options));
  // Frames of 1/60 s until the asked-for game time is reached (or the frame limit).
  int limit = options.frames.value_or(1 << 30);
  for (int i = 0; i < limit && engine.GetTime().time + 1e-9 < options.screenshotAt; ++i) {
    if (bot) bot->BeforeFrame();
    runner.Step();
  }
  view->Render(engine);
  if (!WritePng(options.screenshot, view->Width(), view->Height(), view->Pixels(), &error)) {
    err << "tunnelcrown: " << error << "\n";
    return 1;
  }
  out << "tunnelcrown: wrote " << options.screenshot << " (" << view->Width() << " x " << view->Height() << ") at "
      << engine.GetTime().time << " s, frame " << engine.GetTime().frameCount << "\n";
  return 0;
}

// The level from straight above.
int RunMapPicture(const AppOptions& options, std::ostream& out, std::ostream& err) {
  HeadlessRunner runner(RunnerOptionsFor(options));
  if (!LoadFirstScene(runner, options, err)) return 1;
  std::string error;
  std::optional<DrawnMap> drawn = DrawMapFromAbove(runner, error);
  if (!drawn || !WritePng(options.mapPicture, drawn->width, drawn->height, drawn->rgba, &error)) {
    err << "tunnelcrown: " << error << "\n";
    return 1;
  }
  out << "tunnelcrown: wrote " << options.mapPicture << " (" << drawn->width << " x " << drawn->height << ")\n";
  return 0;
}

class WindowedRun {
 public:
  WindowedRun(const AppOptions& options, std::ostream& out, std::ostream& err)
      : _options(options), _out(out), _err(err) {}

  // -1 when no window could be made, so the caller runs headless.
  int Run() {
    std::optional<Replay> replay;
    if (!_options.replay.empty()) {
      replay = OpenReplay(_options, _err);
      if (!replay) return 1;
      _options = OptionsOfReplay(_options, replay->header);
    }
    std::string error;
    WindowOptions windowOptions;
    if (replay) windowOptions.width = replay->header.screen.width, windowOptions.height = replay->header.screen.height;
    _window = Window::Create(windowOptions, &error);
    if (!_window) {
      _err << "tunnelcrown: no window (" << error << "); running headless\n";
      return -1;
    }
    std::string warning;
    if (!_renderer.Init(&error, &warning)) {
      _err << "tunnelcrown: the renderer cannot start (" << error << "); running headless\n";
      return -1;
    }
    RunnerOptions runnerOptions = RunnerOptionsFor(_options);
    // A replay keeps its store, journal and log in memory unless a data folder is named.
    if (replay && _options.dataFolder.empty()) runnerOptions.dataFolder.clear();
    HeadlessRunner runner(runnerOptions);
    if (!warning.empty()) runner.GetEngine().Log().Warning(warning);
    _dataFolder = RunnerOptionsFor(_options).dataFolder;
    Engine& engine = runner.GetEngine();
    if (replay && !ResumeReplay(runner, replay->header, _err)) return 1;
    RunRecording recording(engine, _options, /*always=*/true);
    _recording = &recording;
    if (!LoadFirstScene(runner, _options, _err)) return 1;
    SdlAudioOutput audio;
    SoundFile sound(engine, _options, &audio);
    AppCore core(runner, _renderer, _options, _out);
    // The pause panel's button saves as F9 does, once the frame it was pressed in is over.
    engine.Module<ReplaySaving>().Offer([this] { _replaySaveWanted = true; });
    std::optional<ReplayPlayer> player;
    if (replay) {
      player.emplace(std::move(*replay));
      core.PlayReplay(*player, _options.speed);
      _player = &*player;
    }
    Loop(core, audio);
    Finish(engine, _out);
    return sound.Write(_out, _err) && recording.Write(_out, _err) ? 0 : 1;
  }

 private:
  void Loop(AppCore& core, SdlAudioOutput& audio) {
    Engine& engine = core.GetEngine();
    auto last = std::chrono::steady_clock::now();
    while (_running) {
      PollEvents(engine);
      audio.SetPaused(_paused);
      if (_paused) {
        // Minimised: the game stands still and the clock does not run on behind it.
        SDL_WaitEventTimeout(nullptr, 100);
        last = std::chrono::steady_clock::now();
        continue;
      }
      auto now = std::chrono::steady_clock::now();
      // Whole microseconds, so that the replay file keeps each frame's step exactly and briefly.
      auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
      auto seconds = static_cast<float>(static_cast<double>(micros) / 1e6);
      last = now;
      int width = 0, height = 0;
      _window->DrawableSize(width, height);
      bool goesOn = core.Frame(seconds, width, height);
      if (_screenshotWanted) TakeScreenshot(engine, width, height);
      if (_replaySaveWanted) SaveReplay(engine);
      if (_player) ShowReplayFrame(engine);
      if (std::chrono::steady_clock::now() > _savedNoticeUntil) _savedNotice.Hide();
      _window->Swap();
      if (!goesOn) break;
    }
  }

  void PollEvents(Engine& engine) {
    MeasurePointerArea();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // A replay's input is the file's: the window's pointer is not the game's meanwhile.
      if (_pointer.Handle(event, _player ? _watchersInput : engine.GetInput())) continue;
      if (event.type == SDL_QUIT) _running = false;
      if (event.type == SDL_WINDOWEVENT) OnWindowEvent(engine, event.window.event);
      if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
      SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_F11) _window->ToggleFullscreen();
      if (key == SDLK_F12) _screenshotWanted = true;
      if (key == SDLK_F9) _replaySaveWanted = true;
      if (key == SDLK_ESCAPE && _window->Fullscreen()) _window->ToggleFullscreen();
      if (_player) continue;
      // Esc, P and the phone's back key open the pause panel, or close it.
      if (key == SDLK_ESCAPE || key == SDLK_p || key == SDLK_AC_BACK) ApplyPauseRequest(engine, PauseRequest::Toggle);
    }
  }

  void OnWindowEvent(Engine& engine, Uint8 what) {
    // Pointer events after a resize in this same batch already land on the new size.
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED) MeasurePointerArea();
    if (what == SDL_WINDOWEVENT_MINIMIZED) _paused = true;
    if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) _paused = false;
    // The player looked away: the pause panel waits for them. The bot plays on unless told.
    bool away = what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED;
    if (away && !_options.autoplay && !_player) ApplyPauseRequest(engine, PauseRequest::Away);
  }

  void MeasurePointerArea() {
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
    _window->WindowSize(windowWidth, windowHeight);
    _window->DrawableSize(width, height);
    _pointer.SetSizes(windowWidth, windowHeight, width, height);
  }

  void TakeScreenshot(Engine& engine, int width, int height) {
    _screenshotWanted = false;
    std::filesystem::path file = NextScreenshotName(_dataFolder, engine.GetTime().frameCount);
    std::string error;
    if (WritePng(file, width, height, ReadFramebuffer(width, height), &error)) {
      engine.Log().Log("Screenshot written to " + file.string());
    } else {
      engine.Log().Warning(error);
    }
  }

  // The run's input so far into the data folder as the next replay-N.tcr, said in the log and on
  // the console.
  void SaveReplay(Engine& engine) {
    _replaySaveWanted = false;
    std::error_code error;
    std::filesystem::create_directories(_dataFolder, error);
    std::filesystem::path file = NextReplayName(_dataFolder);
    std::string problem;
    if (_recording->SaveLevelTo(file, problem)) {
      engine.Log().Log("Replay saved to " + file.string());
      _out << "tunnelcrown: replay saved to " << file.string() << "\n" << std::flush;
      _savedNotice.Show(engine, "Replay saved to " + file.string());
    } else {
      engine.Log().Warning(problem);
      _savedNotice.Show(engine, "Replay not saved: " + problem);
    }
    _savedNoticeUntil = std::chrono::steady_clock::now() + kSavedNoticeShown;
  }

  // The frame counter of a replay and its speed, on screen and in the window's title; once played
  // out, said on the console as well.
  void ShowReplayFrame(Engine& engine) {
    if (_player->FramesPlayed() == _shownReplayFrame) return;
    _shownReplayFrame = _player->FramesPlayed();
    std::string counter =
        "frame " + std::to_string(_shownReplayFrame) + " of " + std::to_string(_player->FramesInAll());
    std::ostringstream speed;
    speed << _options.speed;
    _replayCounter.Show(engine, "REPLAY  " + counter + "  at " + speed.str() + "x");
    _window->SetTitle("Tunnel Crown replay: " + counter);
    if (_shownReplayFrame == _player->FramesInAll())
      _out << "tunnelcrown: the replay is played out (" << _shownReplayFrame << " frames); close the window to end\n"
           << std::flush;
  }

  AppOptions _options;
  std::ostream& _out;
  std::ostream& _err;
  std::unique_ptr<Window> _window;
  SceneRenderer _renderer;
  PointerInput _pointer;
  std::filesystem::path _dataFolder;
  bool _running = true;
  bool _paused = false;
  bool _screenshotWanted = false;
  bool _replaySaveWanted = false;
  RunRecording* _recording = nullptr;
  ReplayPlayer* _player = nullptr;
  std::int64_t _shownReplayFrame = -1;
  ScreenCaption _replayCounter{-900, Color(1, 1, 1, 0.9f)};
  ScreenCaption _savedNotice{-840, Color(1.0f, 0.85f, 0.3f, 1.0f)};
  std::chrono::steady_clock::time_point _savedNoticeUntil;
  Input _watchersInput;
};

}  // namespace

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.screenshot.empty()) return RunScreenshot(options, out, err);
  if (!options.mapPicture.empty()) return RunMapPicture(options, out, err);
  if (options.headless || !DisplayAvailable()) return RunHeadless(options, out, err);
  WindowedRun windowed(options, out, err);
  int exitCode = windowed.Run();
  return exitCode >= 0 ? exitCode : RunHeadless(options, out, err);
}

}  // namespace tc
