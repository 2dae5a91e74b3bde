// Recording a run's input as it goes, and feeding a recorded one back frame by frame.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/engine.h"
#include "engine/runner/replay_file.h"

namespace tc {

// While it lives, every pointer event, pause request and frame of the engine goes into the file of
// the whole run, and into that of the level now played, begun afresh as each scene starts.
class ReplayRecorder : public InputTap {
 public:
  // The header is taken from the engine as it stands: start recording before the first scene.
  ReplayRecorder(Engine& engine, ReplayHeader header);
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder() override;

  // The whole run since the recorder was made.
  std::string Bytes() const { return _run.Bytes(); }
  // The running scene's level from its start (a result screen's level until the next one starts),
  // with what it started from: replayed alone, it plays that level as it went.
  std::string LevelBytes() const { return _level ? _level->Bytes() : Bytes(); }
  std::int64_t Frames() const { return _frames; }

  void Pressed(Vec2 position) override;
  void Moved(Vec2 position) override;
  void Released() override;
  void PauseRequested(PauseRequest request) override;
  void FrameStarted(float realSeconds, Screen screen) override;
  void SceneStarting(std::string_view name) override;

 private:
  void Add(const ReplayEvent& event);

  Engine& _engine;
  ReplayHeader _runHeader;
  ReplayWriter _run;
  std::optional<ReplayWriter> _level;
  std::int64_t _frames = 0;
};

// The header for a run that starts now: the build's version, the seed and scene, the screen, the
// store and the engine's moment.
ReplayHeader HeaderForRun(Engine& engine, std::string version, std::uint64_t seed, std::string scene);

// Plays the events back into an engine's input, one frame at a time.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay) : _replay(std::move(replay)) {}

  const ReplayHeader& Header() const { return _replay.header; }
  // Feeds everything before the next frame (pause requests go to `pause`), sets the recorded
  // screen and returns that frame's step; empty once the file is played out.
  std::optional<float> FeedNextFrame(Engine& engine, const std::function<void(PauseRequest)>& pause);
  // The next frame's step, without feeding anything; empty once the file is played out.
  std::optional<float> NextStep() const;
  std::int64_t FramesPlayed() const { return _framesPlayed; }
  std::int64_t FramesInAll() const { return _framesInAll; }

 private:
  Replay _replay;
  std::size_t _next = 0;
  std::int64_t _framesLeftInRun = 0;
  std::int64_t _framesPlayed = 0;
  std::int64_t _framesInAll = _replay.Frames();
  Screen _screen = _replay.header.screen;
};

}  // namespace tc
