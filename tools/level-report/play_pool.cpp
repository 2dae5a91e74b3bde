/*
 * Runs the game once per request as a child process, a limited number at a time, and turns the
 * files each run leaves into a record at that request's index. The loop in Play checks the stop
 * flag, fills the free places, then reaps what has ended, until nothing is waiting or running.
 * Each run has a temporary folder that exists from its start until its record is collected or the
 * pool is stopped. One thread does all of this by polling; the stop flag is the only state meant
 * to be set from a signal handler.
 */
#include "tools/level-report/play_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace tc {

namespace {

using Clock = std::chrono::steady_clock;

// The game gives up on a level after 180 s of game time and runs many times faster than real time;
// a run still going after this long is stuck, not slow.
constexpr std::chrono::minutes kLongestRun{10};
// Also bounds how late an ended run is noticed and its place given to the next one.
constexpr std::chrono::milliseconds kPollInterval{10};

// Set from a signal handler, so nothing but a flag of this type.
volatile std::sig_atomic_t stopRequested = 0;

// A child process not yet waited for. `index` is its place in the records, which is needed because
// runs end in any order.
struct RunningPlay {
  pid_t pid = -1;
  size_t index = 0;
  std::filesystem::path folder;
  Clock::time_point started;
  // Set once Reap has killed the run, so the kill is sent once and the record can tell a stuck run
  // from a crashed one.
  bool stopped = false;
};

// A file that cannot be opened reads as an empty string, so a run that wrote no replay or trace
// gives an empty field, not an error.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A folder of its own for each run: its data folder, trace and output.
std::filesystem::path MakeRunFolder() {
  // mkdtemp overwrites the X's in place, so the string must be writable, and afterwards it holds
  // the real folder's name.
  std::string pattern = (std::filesystem::temp_directory_path() / "level-report-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a temporary folder (" + std::string(std::strerror(errno)) + ")");
  }
  return pattern;
}

// Stands in for a run that never existed. 127 is the code a shell gives for a command it cannot
// find.
RunRecord NotStarted(const std::string& why) {
  RunRecord record;
  record.err = why;
  record.status = 127;
  return record;
}

// Keeps references to the game's path and the progress callback, so both must outlive it. `jobs`
// must be at least 1, or Play would find no room and never finish.
class Spawner {
 public:
  Spawner(const std::filesystem::path& game, int jobs, const PlayPool::Progress& progress, size_t total)
      : _game(game), _jobs(static_cast<size_t>(jobs)), _progress(progress), _total(total) {}

  // Starts a run, or fills in its record at once when it cannot be started.
  void Start(const PlayRequest& request, size_t index, std::vector<RunRecord>& records) {
    RunningPlay play;
    play.index = index;
    try {
      play.folder = MakeRunFolder();
    } catch (const std::exception& error) {
      End(index, NotStarted(error.what()), records);
      return;
    }
    std::filesystem::path data = play.folder / "data";
    std::filesystem::create_directory(data);
    std::vector<std::string> arguments = PlayArguments(_game, request, data, play.folder / "trace.jsonl");
    // Every play is recorded, so that a lost one can be kept and watched.
    arguments.insert(arguments.end(), {"--record", (play.folder / "replay.tcr").string()});
    // posix_spawn wants writable pointers ended by a null one. They point into `arguments`, which
    // must not change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Output goes to files instead of pipes, so nobody has to drain it while the run goes on and a
    // talkative run cannot block.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string out = (play.folder / "out.txt").string();
    std::string err = (play.folder / "err.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The error number is the return value, not errno. The path is used as given, without a search
    // through PATH.
    int failure = posix_spawn(&play.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
      std::filesystem::remove_all(play.folder);
      End(index, NotStarted("cannot start " + _game.string() + " (" + std::strerror(failure) + ")"), records);
      return;
    }
    play.started = Clock::now();
    // Only a started run joins the list, so each entry has a process to wait for.
    _running.push_back(std::move(play));
  }

  // Ends every run still going and clears its folder; nothing is recorded for them.
  void StopAll() {
    for (RunningPlay& play : _running) {
      // SIGKILL cannot be caught or ignored, so the blocking wait does not hang on a stuck run.
      // Waiting first also keeps the run from writing into the folder during its removal.
      kill(play.pid, SIGKILL);
      int status = 0;
      waitpid(play.pid, &status, 0);
      std::error_code ignored;
      std::filesystem::remove_all(play.folder, ignored);
    }
    _running.clear();
  }

  bool HasRoom() const { return _running.size() < _jobs; }
  bool Idle() const { return _running.empty(); }

  // Collects every run that has ended and stops those that ran too long; waits a moment when none
  // has ended.
  void Reap(std::vector<RunRecord>& records) {
    bool anyEnded = false;
    // `i` moves on only past a run that stays: erasing entry 1 of three puts the old entry 2 at
    // index 1, which is looked at next.
    for (size_t i = 0; i < _running.size();) {
      RunningPlay& play = _running[i];
      int status = 0;
      if (waitpid(play.pid, &status, WNOHANG) != play.pid) {
        if (!play.stopped && Clock::now() - play.started > kLongestRun) {
          // The killed run keeps its place for now; a later pass finds it ended and collects it
          // like the others.
          kill(play.pid, SIGKILL);
          play.stopped = true;
        }
        ++i;
        continue;
      }
      // `play` refers into `_running`, so it has to be collected before the erase.
      End(play.index, Collect(play, status), records);
      _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(i));
      anyEnded = true;
    }
    if (!anyEnded) std::this_thread::sleep_for(kPollInterval);
  }

 private:
  static RunRecord Collect(const RunningPlay& play, int status) {
    RunRecord record;
    record.out = ReadFile(play.folder / "out.txt");
    record.err = ReadFile(play.folder / "err.txt");
    record.trace = ReadFile(play.folder / "trace.jsonl");
    record.replay = ReadFile(play.folder / "replay.tcr");
    record.signalled = WIFSIGNALED(status);
    // The exit code is only meaningful for a run that ended by itself. An exit with 1 gives status
    // 1; a run killed for its length gives status 9 with `signalled` and `stopped` set.
    record.status = record.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    record.stopped = play.stopped;
    std::error_code ignored;
    std::filesystem::remove_all(play.folder, ignored);
    return record;
  }

  // Runs that could not be started come through here too, so the progress reaches the total unless
  // the pool is stopped.
  void End(size_t index, RunRecord record, std::vector<RunRecord>& records) {
    records[index] = std::move(record);
    ++_ended;
    if (_progress) _progress(_ended, _total);
  }

  const std::filesystem::path& _game;
  size_t _jobs;
  const PlayPool::Progress& _progress;
  size_t _total;
  size_t _ended = 0;
  std::vector<RunningPlay> _running;
};

}  // namespace

std::vector<std::string> PlayArguments(const std::filesystem::path& game, const PlayRequest& request,
                                       const std::filesystem::path& dataFolder, const std::filesystem::path& trace) {
  return {game.string(),
          "--headless",
          "--autoplay",
          "--bot",
          std::string(BotKindName(request.bot)),
          "--levels",
          "1",
          "--scene",
          request.level,
          "--seed",
          std::to_string(request.seed),
          "--data-dir",
          dataFolder.string(),
          "--trace",
          trace.string()};
}

std::vector<RunRecord> PlayPool::Play(const std::vector<PlayRequest>& requests, const Progress& progress) const {
  // Sized up front so that each run can fill its own slot. With 5 requests and 2 jobs, run 1 may
  // end first: it fills slot 1 and request 2 starts while run 0 goes on.
  std::vector<RunRecord> records(requests.size());
  Spawner spawner(_game, _jobs, progress, requests.size());
  size_t next = 0;
  while (next < requests.size() || !spawner.Idle()) {
    // Looked at before new runs are started, so a stop asked for during Reap starts nothing more.
    if (StopRequested()) {
      spawner.StopAll();
      break;
    }
    while (next < requests.size() && spawner.HasRoom()) {
      spawner.Start(requests[next], next, records);
      ++next;
    }
    spawner.Reap(records);
  }
  return records;
}

// Nothing clears the flag again, so any later Play in this process ends at once too.
void PlayPool::RequestStop() { stopRequested = 1; }

bool PlayPool::StopRequested() { return stopRequested != 0; }

}  // namespace tc
