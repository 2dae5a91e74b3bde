// tunnelcrown in a browser: the page's address holds the options, browser storage holds the data
// folder, and the browser's frame callback drives AppCore::Frame — nothing here blocks or waits.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/app_core.h"
#include "app/options.h"
#include "app/run_replay.h"
#include "app/scene_renderer.h"
#include "app/web/web_platform.h"
#include "autoplay/autoplay_bot.h"
#include "engine/platform/platform.h"
#include "engine/runner/replay_saving.h"
#include "game/actors/player.h"
#include "game/ui/lose_panel.h"
#include "game/ui/pause_panel.h"
#include "game/ui/win_panel.h"

// In platform_library.js.
extern "C" {
char* tc_page_query();
void tc_page_first_frame();
void tc_page_failed(const char* message);
void tc_page_download(const char* name, const char* bytes, std::size_t size);
}

namespace tc {

namespace {

// One run in the page, alive for as long as the page is.
class BrowserRun {
 public:
  explicit BrowserRun(AppOptions options) : _options(std::move(options)) {}

  // False, with the reason told to the page, when there is no WebGL 2 or the first scene fails.
  bool Start() {
    if (!CreateContext()) return false;
    std::string error, warning;
    if (!_renderer.Init(&error, &warning)) return Fail("the renderer cannot start (" + error + ")");
    RunnerOptions runnerOptions = RunnerOptionsFor(_options);
    runnerOptions.assetsFolder = "/assets";
    runnerOptions.dataFolder = BrowserStorage::kFolder;
    _runner = std::make_unique<HeadlessRunner>(runnerOptions);
    if (!warning.empty()) _runner->GetEngine().Log().Warning(warning);
    _runner->GetPlatform().GetHaptics().SetDevice(&_haptics);
    // The player's input is recorded from the first scene on, so that the pause panel can hand them
    // the last level's replay.
    _recording = std::make_unique<RunRecording>(_runner->GetEngine(), _options, /*always=*/true);
    _runner->GetEngine().Module<ReplaySaving>().Offer([this] { _replayWanted = true; });
    std::ostringstream loadError;
    if (!LoadFirstScene(*_runner, _options, loadError)) return Fail(loadError.str());
    _sound = std::make_unique<SoundFile>(_runner->GetEngine(), _options, &_audio);
    _core = std::make_unique<AppCore>(*_runner, _renderer, _options, std::cout);
    if (_options.autoplay && _options.levels) _core->PlayLevels(*_options.levels, kAutoplaySecondsPerLevel);
    _pointer = std::make_unique<WebPointer>(_runner->GetEngine().GetInput());
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    _last = emscripten_get_now();
    return true;
  }

  // One line on the console of where the game stands: what a tester (or a curious player with the
  // browser's console open) reads to see that input and pauses act.
  void Report() const {
    if (!_runner) return;
    Engine& engine = _runner->GetEngine();
    std::ostringstream line;
    line << "tunnelcrown: report scene '" << engine.ActiveSceneName() << "' frame " << engine.GetTime().frameCount
         << " time " << engine.GetTime().time;
    if (Player* player = Player::Instance.Get()) {
      Vec3 at = player->GetGameObject().GetNode().Position();
      line << " player " << at.x << " " << at.z;
    }
    // Where a result screen's button waits for a tap, in the page's pixels.
    const Behaviour* panel = engine.FindFirst<WinPanel>();
    if (!panel) panel = engine.FindFirst<LosePanel>();
    if (std::optional<Vec2> button = panel ? FirstTappableButton(engine, *panel) : std::nullopt) {
      Vec2 page = PointerToPage(*button);
      line << " button " << page.x << " " << page.y;
    }
    // The pause panel's SAVE REPLAY, while it is up.
    const Behaviour* saveButton = engine.FindFirst<SaveReplayButton>();
    if (std::optional<Vec2> button = saveButton ? FirstTappableButton(engine, *saveButton) : std::nullopt) {
      Vec2 page = PointerToPage(*button);
      line << " save-replay " << page.x << " " << page.y;
    }
    // The CPU's share of a frame (the game and the render calls), averaged since the start.
    if (_framesTimed > 0) line << " frame-ms " << _frameWorkMs / _framesTimed;
    std::cout << line.str() << std::endl;
  }

  void Frame() {
    if (_paused || _over) return;
    double now = emscripten_get_now();
    auto seconds = static_cast<float>((now - _last) / 1000.0);
    _last = now;
    CanvasSize size = MeasureCanvas();
    bool goesOn = _core->Frame(seconds, size.width, size.height);
    if (_replayWanted) DownloadReplay();
    _frameWorkMs += emscripten_get_now() - now;
    ++_framesTimed;
    if (!goesOn) End();
    _storage.AfterFrame();
    if (!_shown) {
      _shown = true;
      tc_page_first_frame();
    }
  }

 private:
  bool CreateContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_TRUE;
    // The screenshot checks read the picture back after it has been shown.
    attributes.preserveDrawingBuffer = EM_TRUE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return Fail("this browser has no WebGL 2");
    emscripten_webgl_make_context_current(context);
    return true;
  }

  // The last level's replay as a download, named by its level and frame.
  void DownloadReplay() {
    _replayWanted = false;
    Engine& engine = _runner->GetEngine();
    std::string bytes = _recording->LevelBytes();
    std::string name =
        "tunnelcrown-" + engine.ActiveSceneName() + "-" + std::to_string(engine.GetTime().frameCount) + ".tcr";
    tc_page_download(name.c_str(), bytes.data(), bytes.size());
    engine.Log().Log("Replay saved as the download " + name);
  }

  bool Fail(const std::string& message) {
    std::cerr << "tunnelcrown: " << message << "\n";
    tc_page_failed(message.c_str());
    return false;
  }

  void End() {
    _over = true;
    Finish(_runner->GetEngine(), std::cout);
    BrowserStorage::Flush();
    emscripten_cancel_main_loop();
  }

  // Hidden (another tab, the home screen, a locked phone): the game stands still, as a minimised
  // window does, and what it stored is written out before the browser may close the page.
  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& run = *static_cast<BrowserRun*>(self);
    run._paused = event->hidden;
    run._audio.SetPaused(run._paused);
    if (run._paused) BrowserStorage::Flush();
    // The player looked away: the pause panel waits for them on return. The bot plays on.
    if (run._paused && !run._options.autoplay) ApplyPauseRequest(run._runner->GetEngine(), PauseRequest::Away);
    // The clock does not run on behind a hidden page.
    run._last = emscripten_get_now();
    return EM_TRUE;
  }

  // Esc and P open the pause panel, or close it, as on the desktop.
  static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto& run = *static_cast<BrowserRun*>(self);
    std::string key = event->key;
    if (event->repeat || (key != "Escape" && key != "p" && key != "P")) return EM_FALSE;
    Engine& engine = run._runner->GetEngine();
    bool panelHere = engine.FindFirst<PausePanel>() != nullptr;
    ApplyPauseRequest(engine, PauseRequest::Toggle);
    return panelHere ? EM_TRUE : EM_FALSE;
  }

  AppOptions _options;
  SceneRenderer _renderer;
  WebAudioOutput _audio;
  WebHaptics _haptics;
  BrowserStorage _storage;
  std::unique_ptr<HeadlessRunner> _runner;
  std::unique_ptr<RunRecording> _recording;
  std::unique_ptr<SoundFile> _sound;
  std::unique_ptr<AppCore> _core;
  std::unique_ptr<WebPointer> _pointer;
  double _last = 0;
  double _frameWorkMs = 0;
  std::int64_t _framesTimed = 0;
  bool _paused = false;
  bool _replayWanted = false;
  bool _over = false;
  bool _shown = false;
};

std::unique_ptr<BrowserRun> run;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tc_web_report() {
  if (run) run->Report();
}

namespace {

void OnStorageLoaded() {
  if (!run->Start()) return;
  emscripten_set_main_loop([] { run->Frame(); }, 0, false);
}

}  // namespace

}  // namespace tc

int main() {
  char* query = tc_page_query();
  std::vector<std::string> words = tc::OptionWordsFromQuery(query);
  free(query);
  std::vector<std::string_view> args(words.begin(), words.end());
  tc::ParsedOptions parsed = tc::ParseOptions(args);
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::flush;
    tc_page_failed(parsed.message.c_str());
    return *parsed.exitCode;
  }
  tc::run = std::make_unique<tc::BrowserRun>(parsed.options);
  tc::BrowserStorage::Load(tc::OnStorageLoaded);
  return 0;
}
