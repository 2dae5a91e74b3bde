/*
 * Records an engine's input into two growing replays, one for the whole run and one for the scene
 * now playing, and feeds a decoded replay back through the same Input. While recording, the tap
 * callbacks funnel into Add, which keeps both writers in step. Playback holds a cursor into the
 * events and a count of frames left in the current Frame record.
 */
#include "engine/runner/replay_run.h"

#include "engine/platform/key_value_store.h"

namespace tc {

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayHeader header)
    : _engine(engine), _runHeader(std::move(header)), _run(_runHeader) {
  _engine.GetInput().SetTap(this);
}

ReplayRecorder::~ReplayRecorder() {
  // Another tap may have been set since, and that one must stay.
  if (_engine.GetInput().Tap() == this) _engine.GetInput().SetTap(nullptr);
}

void ReplayRecorder::Add(const ReplayEvent& event) {
  _run.Add(event);
  if (_level) _level->Add(event);
}

void ReplayRecorder::Pressed(Vec2 position) { Add(ReplayEvent::PressAt(position)); }

void ReplayRecorder::Moved(Vec2 position) { Add(ReplayEvent::MoveTo(position)); }

void ReplayRecorder::Released() { Add(ReplayEvent::Release()); }

void ReplayRecorder::PauseRequested(PauseRequest request) { Add(ReplayEvent::Paused(request)); }

void ReplayRecorder::FrameStarted(float realSeconds, Screen screen) {
  // The screen goes in ahead of the frame because playback applies the last Screen event read
  // before a Frame.
  Add(ReplayEvent::Resized(screen));
  Add(ReplayEvent::FrameOf(realSeconds));
  ++_frames;
}

void ReplayRecorder::SceneStarting(std::string_view name) {
  ReplayHeader header = _runHeader;
  // A level named by its file on the command line is found again by that path, not by its name.
  bool runScene = std::filesystem::path(_runHeader.scene).stem() == name;
  // With a run scene of "levels/a.level", the name "a" keeps that path, while "b" is stored as
  // "b".
  header.scene = runScene ? _runHeader.scene : std::string(name);
  header.screen = _engine.GetScreen();
  header.stored = _engine.Store().Values();
  header.start = _engine.Moment();
  _level.emplace(header);
}

ReplayHeader HeaderForRun(Engine& engine, std::string version, std::uint64_t seed, std::string scene) {
  ReplayHeader header;
  header.version = std::move(version);
  header.seed = seed;
  header.scene = std::move(scene);
  header.screen = engine.GetScreen();
  header.stored = engine.Store().Values();
  header.start = engine.Moment();
  return header;
}

std::optional<float> ReplayPlayer::NextStep() const {
  // A record of 3 frames is read once, leaving 2 to play; _next is already past it, hence the
  // index one back.
  if (_framesLeftInRun > 0) return _replay.events[_next - 1].seconds;
  for (std::size_t i = _next; i < _replay.events.size(); ++i)
    if (_replay.events[i].kind == ReplayEvent::Kind::Frame) return _replay.events[i].seconds;
  return std::nullopt;
}

std::optional<float> ReplayPlayer::FeedNextFrame(Engine& engine, const std::function<void(PauseRequest)>& pause) {
  Input& input = engine.GetInput();
  while (_framesLeftInRun == 0) {
    // Events after the last frame have been fed by the time this returns empty.
    if (_next >= _replay.events.size()) return std::nullopt;
    const ReplayEvent& event = _replay.events[_next++];
    switch (event.kind) {
      case ReplayEvent::Kind::Press:
        input.PressAt(event.position);
        break;
      case ReplayEvent::Kind::Move:
        input.MoveTo(event.position);
        break;
      case ReplayEvent::Kind::Release:
        input.Release();
        break;
      case ReplayEvent::Kind::Pause:
        if (pause) pause(event.pause);
        break;
      case ReplayEvent::Kind::Screen:
        _screen = event.screen;
        break;
      case ReplayEvent::Kind::Frame:
        _framesLeftInRun = event.frames;
        break;
    }
  }
  --_framesLeftInRun;
  ++_framesPlayed;
  engine.SetScreen(_screen);
  // The frame's step is that of the last Frame record read.
  return _replay.events[_next - 1].seconds;
}

}  // namespace tc
