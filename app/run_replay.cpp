#include "app/run_replay.h"

#include <charconv>
#include <climits>

#include "app/app_core.h"
#include "autoplay/level_session.h"
#include "engine/platform/key_value_store.h"
#include "game/ui/pause_panel.h"

namespace tc {

namespace {

// A replay plays its levels whatever their length: the recording says when it ends.
constexpr double kReplaySecondsPerLevel = 1e9;

}  // namespace

void ApplyPauseRequest(Engine& engine, PauseRequest request) {
  if (InputTap* tap = engine.GetInput().Tap()) tap->PauseRequested(request);
  if (request == PauseRequest::Toggle) {
    TogglePauseOf(engine);
  } else {
    PauseFor(engine);
  }
}

RunRecording::RunRecording(Engine& engine, const AppOptions& options, bool always) : _file(options.record) {
  if (always || !_file.empty())
    _recorder.emplace(engine, HeaderForRun(engine, TC_VERSION, options.seed, options.scene));
}

std::string RunRecording::LevelBytes() const { return _recorder ? _recorder->LevelBytes() : std::string(); }

bool RunRecording::SaveLevelTo(const std::filesystem::path& file, std::string& problem) const {
  if (!_recorder) {
    problem = "the run is not being recorded";
    return false;
  }
  return WriteReplayFile(file, _recorder->LevelBytes(), problem);
}

bool RunRecording::Write(std::ostream& out, std::ostream& err) const {
  if (_file.empty()) return true;
  std::string problem;
  if (!WriteReplayFile(_file, _recorder->Bytes(), problem)) {
    err << "tunnelcrown: " << problem << "\n";
    return false;
  }
  out << "tunnelcrown: wrote the run's input to " << _file << " (" << _recorder->Frames() << " frames)\n";
  return true;
}

std::optional<Replay> OpenReplay(const AppOptions& options, std::ostream& err) {
  std::string message;
  std::optional<Replay> replay = ReadReplay(options.replay, message);
  if (!replay) {
    err << "tunnelcrown: " << message << "\n";
    return std::nullopt;
  }
  const ReplayHeader& header = replay->header;
  if (header.version != TC_VERSION) {
    std::string says = options.replay + " was recorded by tunnelcrown " + header.version + ", this is " + TC_VERSION;
    if (!options.anyVersion) {
      err << "tunnelcrown: " << says << "; it may play differently (--any-version plays it anyway)\n";
      return std::nullopt;
    }
    err << "tunnelcrown: warning: " << says << "; it may play differently\n";
  }
  if (options.scene != "Boot" && options.scene != header.scene) {
    err << "tunnelcrown: " << options.replay << " is a run of '" << header.scene << "', not of '" << options.scene
        << "'\n";
    return std::nullopt;
  }
  return replay;
}

AppOptions OptionsOfReplay(const AppOptions& options, const ReplayHeader& header) {
  AppOptions replayed = options;
  replayed.seed = header.seed;
  replayed.scene = header.scene;
  return replayed;
}

bool ResumeReplay(HeadlessRunner& runner, const ReplayHeader& header, std::ostream& err) {
  Engine& engine = runner.GetEngine();
  KeyValueStore& store = engine.Store();
  // The run began from these values; a folder's own progress is not replaced by them.
  if (!store.Values().empty() && store.Values() != header.stored) {
    err << "tunnelcrown: the data folder holds progress of its own; a replay needs a fresh one (or none)\n";
    return false;
  }
  for (const auto& [key, value] : header.stored) store.SetInt(key, value);
  // Loading the start-up scene ahead of a level draws no random number and runs no frame, so the
  // level awakes at the moment it did.
  engine.ResumeFrom(header.start);
  engine.SetScreen(header.screen);
  return true;
}

int RunReplayHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<Replay> replay = OpenReplay(options, err);
  if (!replay) return 1;
  AppOptions replayed = OptionsOfReplay(options, replay->header);
  RunnerOptions runnerOptions = RunnerOptionsFor(replayed);
  // Without --data-dir a replay keeps its store, journal and log in memory.
  if (options.dataFolder.empty()) runnerOptions.dataFolder.clear();
  runnerOptions.stderrMinimum = LogLevel::Warning;
  HeadlessRunner runner(runnerOptions);
  if (!ResumeReplay(runner, replay->header, err)) return 1;
  RunRecording recording(runner.GetEngine(), replayed);
  if (!LoadFirstScene(runner, replayed, err)) return 1;
  Engine& engine = runner.GetEngine();
  SoundFile sound(engine, replayed);
  LevelSession session(runner);
  session.Begin(INT_MAX, kReplaySecondsPerLevel, [&out](const LevelOutcome& outcome) {
    out << outcome.Line() << "\n" << std::flush;
  });
  // A level's replay resumes at the end of the frame that brought the level in, which is where
  // the recorded run's session first saw it: seen now, its time is counted from the same moment.
  session.AfterFrame();
  ReplayPlayer player(std::move(*replay));
  auto pause = [&engine](PauseRequest request) { ApplyPauseRequest(engine, request); };
  while (std::optional<float> step = player.FeedNextFrame(engine, pause)) {
    engine.Frame(*step);
    session.AfterFrame();
  }
  Finish(engine, out);
  bool written = sound.Write(out, err) && recording.Write(out, err);
  return written ? 0 : 1;
}

std::filesystem::path NextReplayName(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with("replay-") || !name.ends_with(".tcr")) continue;
    int number = 0;
    const char* first = name.data() + 7;
    const char* last = name.data() + name.size() - 4;
    auto [end, problem] = std::from_chars(first, last, number);
    if (problem == std::errc() && end == last && number > highest) highest = number;
  }
  return folder / ("replay-" + std::to_string(highest + 1) + ".tcr");
}

}  // namespace tc
