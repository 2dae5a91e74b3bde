// A replay watched in a window: the program's own window loop, drawn through SDL's offscreen driver
// with Mesa's software GL, plays a recorded run to the same trace as the run it was recorded from.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/app_core.h"
#include "app/desktop/offscreen_view.h"
#include "app/run_replay.h"
#include "autoplay/level_session.h"
#include "tests/app/replay/replay_test_support.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

struct Recorded {
  std::string bytes;
  std::vector<nlohmann::json> trace;
};

// The bot's Tutorial, headless, on a small screen so that the software renderer keeps up.
Recorded RecordTheTutorial() {
  AppOptions options;
  options.scene = "Tutorial";
  options.seed = 2;
  RecordedRun recorded(options, Screen{216, 384});
  LevelSession session(recorded.Runner());
  EXPECT_EQ(session.Play(1, kAutoplaySecondsPerLevel).size(), 1u);
  return Recorded{recorded.Recorder().Bytes(), recorded.Trace()};
}

// The game in a window of its own, its console in `console`; waits until it says `line`, then
// closes it as a window manager would and returns its exit code (-1 when the line never came).
int RunWindowUntil(const std::vector<std::string>& args, const std::filesystem::path& console, const std::string& line,
                   const std::filesystem::path& home) {
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    setenv("DISPLAY", ":0", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string program = std::string(TC_TEST_BINARY_DIR) + "/bin/tunnelcrown";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  bool said = false;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       !said && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    said = ReadAll(console).find(line) != std::string::npos;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
  }
  // SDL hears the signal as the window being closed.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!said) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowReplay, AReplayInAWindowPlaysToTheSameTraceAndSaysWhenItIsPlayedOut) {
  if (!OffscreenView::Create(8, 8, nullptr)) GTEST_SKIP() << "no OpenGL here";
  TempFolder folder;
  Recorded recorded = RecordTheTutorial();
  ASSERT_FALSE(recorded.trace.empty());
  std::string problem;
  ASSERT_TRUE(WriteReplayFile(folder / "tutorial.tcr", recorded.bytes, problem)) << problem;
  std::filesystem::path trace = folder / "window-trace.jsonl";
  int exitCode =
      RunWindowUntil({"--replay", (folder / "tutorial.tcr").string(), "--speed", "4", "--trace", trace.string()},
                     folder / "console.txt", "the replay is played out", folder.Path());
  std::string console = ReadAll(folder / "console.txt");
  ASSERT_EQ(exitCode, 0) << console;
  EXPECT_EQ(console.find("running headless"), std::string::npos) << console;
  EXPECT_EQ(TraceLines(trace), recorded.trace);
}

}  // namespace
}  // namespace tc
