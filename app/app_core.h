// The app's platform-free core: the settings of a run, the parts every run shares (the scene watch,
// the sound file) and AppCore, whose Frame() does one whole displayed frame. The desktop's loop and
// the browser's frame callback both call it, so neither blocks on the other's terms.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/options.h"
#include "app/scene_renderer.h"
#include "app/storage_notice.h"
#include "autoplay/level_session.h"
#include "engine/audio/audio_mixdown.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/replay_run.h"

namespace tc {

// A real frame longer than this (a stall, a drag of the window) counts as this long.
constexpr float kLongestFrame = 0.1f;

// A level the bot has not decided in this much game time counts as lost.
constexpr double kAutoplaySecondsPerLevel = 180;

// The runner's settings for these options (data folder, seed, publisher).
RunnerOptions RunnerOptionsFor(const AppOptions& options);
// Who plays with --autoplay, and the seed its limits are drawn from.
BotSettings BotSettingsFor(const AppOptions& options);
// Starts the run's first scene; false, with the reason told, when it does not load.
bool LoadFirstScene(HeadlessRunner& runner, const AppOptions& options, std::ostream& err);
// The run's closing line: how many frames, and in which scene.
void Finish(Engine& engine, std::ostream& out);

// Runs without a window at fixed 1/60 s frames: a number of frames, or with --autoplay the bot's
// levels. Returns the exit code as RunApp does.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

// Tells what happened to the run: which scenes it went through, and when.
class SceneWatch {
 public:
  SceneWatch(Engine& engine, std::ostream& out);
  void AfterFrame();
  double Seconds() const;

 private:
  Engine& _engine;
  std::ostream& _out;
  std::string _scene;
};

// The --audio-out file: while it lives, every one-shot of the run goes to the mixdown as well as
// to the device (if any); Write puts it on disk.
class SoundFile {
 public:
  SoundFile(Engine& engine, const AppOptions& options, AudioOutput* device = nullptr);
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  ~SoundFile();

  // False, with the reason told, when the file cannot be written.
  bool Write(std::ostream& out, std::ostream& err);

 private:
  Engine& _engine;
  std::string _file;
  AudioMixdown _mixdown;
  std::optional<AudioFanOut> _fanOut;
};

// A screen's frames are whole milliseconds of the real clock, the rest carried into the next: game
// time keeps to the clock, and a replay stores most steps as a change of 0 or 1 ms from the last.
class FrameClock {
 public:
  // The game step for a frame that took `realSeconds`, at most kLongestFrame.
  float Next(float realSeconds);

 private:
  double _carried = 0;
};

// One run on a screen: the platform reads its events into the engine's input, then calls Frame()
// once for every frame it shows and swaps (or lets the browser present) afterwards.
class AppCore {
 public:
  // `renderer` must have been initialised on the platform's GL context.
  AppCore(HeadlessRunner& runner, SceneRenderer& renderer, const AppOptions& options, std::ostream& out);

  // With --autoplay and a number of levels, the bot plays them at the runner's fixed frame time and
  // each level's line goes to the output; otherwise the bot (if asked for) plays on at real time.
  void PlayLevels(int levels, double maxSecondsPerLevel);
  // The frames come from `player` at `speed` times their recorded pace, not from the real clock.
  void PlayReplay(ReplayPlayer& player, double speed);

  // One frame of `seconds` of real time, drawn at `width` x `height` pixels. False once the run is
  // over (the asked-for frames or levels are done).
  bool Frame(float seconds, int width, int height);

  Engine& GetEngine() { return _runner.GetEngine(); }
  HeadlessRunner& Runner() { return _runner; }
  // The levels played so far, when PlayLevels was asked for.
  const LevelSession* Session() const { return _session ? &*_session : nullptr; }

 private:
  HeadlessRunner& _runner;
  SceneRenderer& _renderer;
  std::ostream& _out;
  SceneWatch _watch;
  StorageNotice _notice;
  BotKind _botKind;
  std::optional<AutoplayBot> _bot;
  std::optional<LevelSession> _session;
  int _framesLeft = -1;
  FrameClock _clock;
  ReplayPlayer* _replay = nullptr;
  double _replaySpeed = 1;
  double _replayClock = 0;

  bool PlayReplayFrames(float seconds);
};

}  // namespace tc
