#include "app/app.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <optional>

#include <SDL.h>

#include "app/map_picture.h"
#include "app/offscreen_view.h"
#include "app/pointer_input.h"
#include "app/scene_renderer.h"
#include "app/screenshot.h"
#include "app/sdl_audio_output.h"
#include "app/storage_notice.h"
#include "app/window.h"
#include "autoplay/level_session.h"
#include "engine/audio/audio_mixdown.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_settings.h"
#include "game/flow/run_start.h"
#include "game/ui/pause_panel.h"

namespace tc {

namespace {

constexpr int kHeadlessFrames = 600;
// A level the bot has not decided in this much game time counts as lost.
constexpr double kAutoplaySecondsPerLevel = 180;
// A real frame longer than this (a stall, a drag of the window) counts as this long.
constexpr float kLongestFrame = 0.1f;
// The first second of a level cuts its open floor, doorways and start pocket.
constexpr int kMapSettleFrames = 75;
constexpr int kMapPictureSide = 1024;

// Tells what happened to the run: which scenes it went through, and when.
class SceneWatch {
 public:
  SceneWatch(Engine& engine, std::ostream& out) : _engine(engine), _out(out), _scene(engine.ActiveSceneName()) {}
  void AfterFrame() {
    if (_engine.ActiveSceneName() == _scene) return;
    _scene = _engine.ActiveSceneName();
    _out << "tunnelcrown: scene '" << _scene << "' after " << _engine.GetTime().frameCount << " frames (" << Seconds()
         << " s of game time)\n";
  }
  double Seconds() const { return std::round(_engine.GetTime().time * 100) / 100; }

 private:
  Engine& _engine;
  std::ostream& _out;
  std::string _scene;
};

// The --audio-out file: while it lives, every one-shot of the run goes to the mixdown as well as
// to the device (if any); Write puts it on disk.
class SoundFile {
 public:
  SoundFile(Engine& engine, const AppOptions& options, AudioOutput* device = nullptr)
      : _engine(engine), _file(options.audioOut) {
    if (_file.empty()) {
      _engine.Module<AudioSystem>().SetOutput(device);
      return;
    }
    if (device) _fanOut.emplace(*device, _mixdown);
    _engine.Module<AudioSystem>().SetOutput(device ? static_cast<AudioOutput*>(&*_fanOut) : &_mixdown);
  }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  ~SoundFile() { _engine.Module<AudioSystem>().SetOutput(nullptr); }

  // False, with the reason told, when the file cannot be written.
  bool Write(std::ostream& out, std::ostream& err) {
    if (_file.empty()) return true;
    _mixdown.EndAt(_engine.GetTime().time);
    std::string error;
    if (!_mixdown.WriteWav(_file, &error)) {
      err << "tunnelcrown: " << error << "\n";
      return false;
    }
    out << "tunnelcrown: wrote the run's sound to " << _file << "\n";
    return true;
  }

 private:
  Engine& _engine;
  std::string _file;
  AudioMixdown _mixdown;
  std::optional<AudioFanOut> _fanOut;
};

// The decimal separator of the player's locale, for the game's number texts.
std::string LocaleDecimalSeparator() {
  // The player's own number format (LC_NUMERIC); a locale the system does not know reads as ".".
  try {
    return std::string(1, std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
  } catch (const std::exception&) {
    return ".";
  }
}

// The runner's settings for these options (data folder, seed, publisher).
RunnerOptions RunnerOptionsFor(const AppOptions& options) {
  RunnerOptions runnerOptions;
  runnerOptions.dataFolder = options.dataFolder.empty()
                                 ? DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                 : std::filesystem::path(options.dataFolder);
  runnerOptions.traceFile = options.trace;
  runnerOptions.seed = options.seed;
  runnerOptions.publisherPresent = options.publisher;
  runnerOptions.logToStderr = true;
  runnerOptions.decimalSeparator = LocaleDecimalSeparator();
  return runnerOptions;
}

bool LoadFirstScene(HeadlessRunner& runner, const AppOptions& options, std::ostream& err) {
  if (!options.effects) runner.GetEngine().Module<GameSettings>().ForceEffectsOff();
  std::string error;
  if (StartRun(runner.GetEngine(), options.scene, &error)) return true;
  err << "tunnelcrown: " << error << "\n";
  return false;
}

void Finish(Engine& engine, std::ostream& out) {
  out << "tunnelcrown: done after " << engine.GetTime().frameCount << " frames in scene '" << engine.ActiveSceneName()
      << "'\n";
}

// The bot plays the asked-for number of levels from the stored one, one line each.
int RunAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // The console is for the level lines: the full log still goes to the data folder's log.txt.
  RunnerOptions runnerOptions = RunnerOptionsFor(options);
  runnerOptions.logToStderr = false;
  HeadlessRunner runner(runnerOptions);
  runner.GetPlatform().Log().AddSink(std::make_shared<StderrLogSink>(LogLevel::Warning));
  if (!LoadFirstScene(runner, options, err)) return 1;
  SoundFile sound(runner.GetEngine(), options);
  LevelSession session(runner);
  int levels = options.levels.value_or(1);
  auto outcomes = session.Play(levels, kAutoplaySecondsPerLevel, [&out](const LevelOutcome& outcome) {
    out << outcome.Line() << "\n" << std::flush;
  });
  if (outcomes.empty()) err << "tunnelcrown: no level to play in scene '" << options.scene << "'\n";
  Finish(runner.GetEngine(), out);
  if (!sound.Write(out, err)) return 1;
  bool allPlayed = static_cast<int>(outcomes.size()) == levels && (outcomes.empty() || !outcomes.back().TimedOut());
  return allPlayed ? 0 : 3;
}

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  if (options.autoplay) return RunAutoplay(options, out, err);
  HeadlessRunner runner(RunnerOptionsFor(options));
  int frames = options.frames.value_or(kHeadlessFrames);
  out << "tunnelcrown: headless run of scene '" << options.scene << "' for " << frames << " frames\n";
  if (!LoadFirstScene(runner, options, err)) return 1;
  SceneWatch watch(runner.GetEngine(), out);
  SoundFile sound(runner.GetEngine(), options);
  for (int i = 0; i < frames; ++i) {
    runner.Step();
    watch.AfterFrame();
  }
  Finish(runner.GetEngine(), out);
  return sound.Write(out, err) ? 0 : 1;
}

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
  if (options.autoplay) bot.emplace(engine);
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

// The level from straight above, once its first second has laid out the ground.
int RunMapPicture(const AppOptions& options, std::ostream& out, std::ostream& err) {
  HeadlessRunner runner(RunnerOptionsFor(options));
  if (!LoadFirstScene(runner, options, err)) return 1;
  Engine& engine = runner.GetEngine();
  runner.Step(kMapSettleFrames);
  std::optional<MapPicture> picture = FrameSceneFromAbove(engine, kMapPictureSide);
  if (!picture) {
    err << "tunnelcrown: scene '" << options.scene << "' has nothing to draw\n";
    return 1;
  }
  std::string error;
  auto view = OffscreenView::Create(picture->width, picture->height, &error);
  if (!view) {
    err << "tunnelcrown: cannot render off screen (" << error << ")\n";
    return 1;
  }
  view->Render(engine, picture->view);
  if (!WritePng(options.mapPicture, view->Width(), view->Height(), view->Pixels(), &error)) {
    err << "tunnelcrown: " << error << "\n";
    return 1;
  }
  out << "tunnelcrown: wrote " << options.mapPicture << " (" << view->Width() << " x " << view->Height() << ")\n";
  return 0;
}

class WindowedRun {
 public:
  WindowedRun(const AppOptions& options, std::ostream& out, std::ostream& err)
      : _options(options), _out(out), _err(err) {}

  // -1 when no window could be made, so the caller runs headless.
  int Run() {
    std::string error;
    _window = Window::Create(WindowOptions{}, &error);
    if (!_window) {
      _err << "tunnelcrown: no window (" << error << "); running headless\n";
      return -1;
    }
    std::string warning;
    if (!_renderer.Init(&error, &warning)) {
      _err << "tunnelcrown: the renderer cannot start (" << error << "); running headless\n";
      return -1;
    }
    HeadlessRunner runner(RunnerOptionsFor(_options));
    if (!warning.empty()) runner.GetEngine().Log().Warning(warning);
    _dataFolder = runner.Options().dataFolder;
    if (!LoadFirstScene(runner, _options, _err)) return 1;
    Engine& engine = runner.GetEngine();
    SdlAudioOutput audio;
    SoundFile sound(engine, _options, &audio);
    SceneWatch watch(engine, _out);
    if (_options.autoplay) _bot.emplace(engine);
    Loop(runner, audio, watch);
    Finish(engine, _out);
    return sound.Write(_out, _err) ? 0 : 1;
  }

 private:
  void Loop(HeadlessRunner& runner, SdlAudioOutput& audio, SceneWatch& watch) {
    Engine& engine = runner.GetEngine();
    auto last = std::chrono::steady_clock::now();
    int framesLeft = _options.frames.value_or(-1);
    while (_running && framesLeft != 0) {
      PollEvents(engine);
      audio.SetPaused(_paused);
      if (_paused) {
        // Minimised: the game stands still and the clock does not run on behind it.
        SDL_WaitEventTimeout(nullptr, 100);
        last = std::chrono::steady_clock::now();
        continue;
      }
      auto now = std::chrono::steady_clock::now();
      float seconds = std::min(kLongestFrame, std::chrono::duration<float>(now - last).count());
      last = now;
      int width = 0, height = 0;
      _window->DrawableSize(width, height);
      engine.SetScreen(Screen{width, height});
      // The bot's finger comes after the real one's events, so it wins where both touch.
      if (_bot) _bot->BeforeFrame();
      engine.Frame(seconds);
      watch.AfterFrame();
      _notice.AfterFrame(engine, runner.GetPlatform());
      _renderer.Render(engine, width, height);
      if (_screenshotWanted) TakeScreenshot(engine, width, height);
      _window->Swap();
      if (framesLeft > 0) --framesLeft;
    }
  }

  void PollEvents(Engine& engine) {
    MeasurePointerArea();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (_pointer.Handle(event, engine.GetInput())) continue;
      if (event.type == SDL_QUIT) _running = false;
      if (event.type == SDL_WINDOWEVENT) OnWindowEvent(engine, event.window.event);
      if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
      SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_F11) _window->ToggleFullscreen();
      if (key == SDLK_F12) _screenshotWanted = true;
      if (key == SDLK_ESCAPE && _window->Fullscreen()) _window->ToggleFullscreen();
      // Esc, P and the phone's back key open the pause panel, or close it.
      if (key == SDLK_ESCAPE || key == SDLK_p || key == SDLK_AC_BACK) TogglePauseOf(engine);
    }
  }

  void OnWindowEvent(Engine& engine, Uint8 what) {
    // Pointer events after a resize in this same batch already land on the new size.
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED) MeasurePointerArea();
    if (what == SDL_WINDOWEVENT_MINIMIZED) _paused = true;
    if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) _paused = false;
    // The player looked away: the pause panel waits for them. The bot plays on unless told.
    bool away = what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED;
    if (away && !_options.autoplay) PauseFor(engine);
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

  const AppOptions& _options;
  std::ostream& _out;
  std::ostream& _err;
  std::unique_ptr<Window> _window;
  SceneRenderer _renderer;
  PointerInput _pointer;
  std::filesystem::path _dataFolder;
  std::optional<AutoplayBot> _bot;
  StorageNotice _notice;
  bool _running = true;
  bool _paused = false;
  bool _screenshotWanted = false;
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
