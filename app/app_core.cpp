#include "app/app_core.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale>

#include "app/run_replay.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/core/game_settings.h"
#include "game/flow/run_start.h"

namespace tc {

namespace {

constexpr int kHeadlessFrames = 600;

// The decimal separator of the player's locale, for the game's number texts.
std::string LocaleDecimalSeparator() {
  // The player's own number format (LC_NUMERIC); a locale the system does not know reads as ".".
  try {
    return std::string(1, std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
  } catch (const std::exception&) {
    return ".";
  }
}

// The bot plays the asked-for number of levels from the stored one, one line each.
int RunAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // The console is for the level lines: the full log still goes to the data folder's log.txt.
  RunnerOptions runnerOptions = RunnerOptionsFor(options);
  runnerOptions.stderrMinimum = LogLevel::Warning;
  HeadlessRunner runner(runnerOptions);
  RunRecording recording(runner.GetEngine(), options);
  if (!LoadFirstScene(runner, options, err)) return 1;
  SoundFile sound(runner.GetEngine(), options);
  LevelSession session(runner, options.bot);
  int levels = options.levels.value_or(1);
  auto outcomes = session.Play(levels, kAutoplaySecondsPerLevel, [&out](const LevelOutcome& outcome) {
    out << outcome.Line() << "\n" << std::flush;
  });
  if (outcomes.empty()) err << "tunnelcrown: no level to play in scene '" << options.scene << "'\n";
  Finish(runner.GetEngine(), out);
  if (!sound.Write(out, err) || !recording.Write(out, err)) return 1;
  bool allPlayed = static_cast<int>(outcomes.size()) == levels && (outcomes.empty() || !outcomes.back().TimedOut());
  return allPlayed ? 0 : 3;
}

}  // namespace

SceneWatch::SceneWatch(Engine& engine, std::ostream& out)
    : _engine(engine), _out(out), _scene(engine.ActiveSceneName()) {}

void SceneWatch::AfterFrame() {
  if (_engine.ActiveSceneName() == _scene) return;
  _scene = _engine.ActiveSceneName();
  _out << "tunnelcrown: scene '" << _scene << "' after " << _engine.GetTime().frameCount << " frames (" << Seconds()
       << " s of game time)\n";
}

double SceneWatch::Seconds() const { return std::round(_engine.GetTime().time * 100) / 100; }

SoundFile::SoundFile(Engine& engine, const AppOptions& options, AudioOutput* device)
    : _engine(engine), _file(options.audioOut) {
  if (_file.empty()) {
    _engine.Module<AudioSystem>().SetOutput(device);
    return;
  }
  if (device) _fanOut.emplace(*device, _mixdown);
  _engine.Module<AudioSystem>().SetOutput(device ? static_cast<AudioOutput*>(&*_fanOut) : &_mixdown);
}

SoundFile::~SoundFile() { _engine.Module<AudioSystem>().SetOutput(nullptr); }

bool SoundFile::Write(std::ostream& out, std::ostream& err) {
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

BotSettings BotSettingsFor(const AppOptions& options) { return BotSettings{options.bot, options.seed}; }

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

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.replay.empty()) return RunReplayHeadless(options, out, err);
  if (options.autoplay) return RunAutoplay(options, out, err);
  HeadlessRunner runner(RunnerOptionsFor(options));
  int frames = options.frames.value_or(kHeadlessFrames);
  out << "tunnelcrown: headless run of scene '" << options.scene << "' for " << frames << " frames\n";
  RunRecording recording(runner.GetEngine(), options);
  if (!LoadFirstScene(runner, options, err)) return 1;
  SceneWatch watch(runner.GetEngine(), out);
  SoundFile sound(runner.GetEngine(), options);
  for (int i = 0; i < frames; ++i) {
    runner.Step();
    watch.AfterFrame();
  }
  Finish(runner.GetEngine(), out);
  return sound.Write(out, err) && recording.Write(out, err) ? 0 : 1;
}

float FrameClock::Next(float realSeconds) {
  _carried = std::clamp(_carried + static_cast<double>(realSeconds), 0.0, static_cast<double>(kLongestFrame));
  // A hair over, so that a step of exactly so many milliseconds is that many.
  double milliseconds = std::floor(_carried * 1000 + 1e-6);
  _carried = std::max(0.0, _carried - milliseconds / 1000);
  return static_cast<float>(milliseconds / 1000);
}

AppCore::AppCore(HeadlessRunner& runner, SceneRenderer& renderer, const AppOptions& options, std::ostream& out)
    : _runner(runner), _renderer(renderer), _out(out), _watch(runner.GetEngine(), out), _botKind(options.bot) {
  if (options.autoplay) _bot.emplace(runner.GetEngine(), BotSettingsFor(options));
  _framesLeft = options.frames.value_or(-1);
}

void AppCore::PlayLevels(int levels, double maxSecondsPerLevel) {
  _bot.reset();
  _session.emplace(_runner, _botKind);
  _session->Begin(levels, maxSecondsPerLevel, [this](const LevelOutcome& outcome) {
    _out << outcome.Line() << "\n" << std::flush;
  });
}

void AppCore::PlayReplay(ReplayPlayer& player, double speed) {
  _replay = &player;
  _replaySpeed = speed;
}

bool AppCore::PlayReplayFrames(float seconds) {
  Engine& engine = _runner.GetEngine();
  auto pause = [&engine](PauseRequest request) { ApplyPauseRequest(engine, request); };
  // The recorded frames keep their own steps; the shown ones only say how many of them are due. A
  // machine too slow for the pace shows the replay slower rather than stalling on a backlog.
  constexpr int kMostFramesShownAtOnce = 8;
  _replayClock = std::min(_replayClock + seconds * _replaySpeed, 1.0);
  for (int i = 0; i < kMostFramesShownAtOnce; ++i) {
    std::optional<float> step = _replay->NextStep();
    // Played out: the last frame stays on screen until the window is closed.
    if (!step) return true;
    if (_replayClock < *step) break;
    _replayClock -= *step;
    engine.Frame(*_replay->FeedNextFrame(engine, pause));
  }
  return true;
}

bool AppCore::Frame(float seconds, int width, int height) {
  if (_framesLeft == 0) return false;
  Engine& engine = _runner.GetEngine();
  // A replay lays the game out on the screen it was recorded on, whatever the window's size.
  if (!_replay) engine.SetScreen(Screen{width, height});
  bool goesOn = true;
  if (_replay) {
    goesOn = PlayReplayFrames(seconds);
  } else if (engine.Paused()) {
    // The pause panel is the player's to close: the bot keeps its finger off it meanwhile.
    engine.Frame(_clock.Next(seconds));
  } else if (_session) {
    // The bot's levels run at the fixed frame time, whatever the screen's rate, so a seed plays the
    // same everywhere.
    goesOn = _session->Step();
  } else {
    // The bot's finger comes after the real one's events, so it wins where both touch.
    if (_bot) _bot->BeforeFrame();
    engine.Frame(_clock.Next(seconds));
  }
  _watch.AfterFrame();
  _notice.AfterFrame(engine, _runner.GetPlatform());
  _renderer.Render(engine, width, height);
  if (_framesLeft > 0) --_framesLeft;
  return goesOn && _framesLeft != 0;
}

}  // namespace tc
