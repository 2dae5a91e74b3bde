// Replays in the app: --record writes a run's input to a file, --replay plays one back, and the
// pause requests of keys and focus go through one function so that both see them.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/options.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/replay_run.h"

namespace tc {

// What the app asks of the game's pause outside the pointer (keys, the back action, focus): the
// recorder sees it, then the pause panel acts on it.
void ApplyPauseRequest(Engine& engine, PauseRequest request);

// --record FILE: from its making (before the first scene) to Write, the run's input is recorded.
// A window and the browser record always, so that the player can save the last level's replay.
class RunRecording {
 public:
  RunRecording(Engine& engine, const AppOptions& options, bool always = false);
  // Writes the --record file, if asked for; false, with the reason told, when it cannot be written.
  bool Write(std::ostream& out, std::ostream& err) const;
  // The replay of the level now played, or just decided, from its start; empty when nothing is
  // being recorded.
  std::string LevelBytes() const;
  // Writes that replay to `file`; false with the reason in `problem`.
  bool SaveLevelTo(const std::filesystem::path& file, std::string& problem) const;

 private:
  std::string _file;
  std::optional<ReplayRecorder> _recorder;
};

// The replay file of --replay, read and checked (its version, the scene asked for); null with one
// message on `err` when it cannot be played.
std::optional<Replay> OpenReplay(const AppOptions& options, std::ostream& err);
// The options the replay's run starts with: its seed and scene, a data folder only when given.
AppOptions OptionsOfReplay(const AppOptions& options, const ReplayHeader& header);
// Puts the engine where the recording began (the store's values, the moment and the screen), for
// LoadFirstScene with the options of the replay to go on from; a recorder of the replayed run is
// made in between. False with the reason told.
bool ResumeReplay(HeadlessRunner& runner, const ReplayHeader& header, std::ostream& err);

// Plays a replay file without a window, as fast as it goes, printing each level's line.
int RunReplayHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

// The file name F9 saves the replay under: replay-N.tcr, N one past the highest in the folder.
std::filesystem::path NextReplayName(const std::filesystem::path& folder);

}  // namespace tc
