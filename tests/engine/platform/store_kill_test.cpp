// The store under SIGKILL: a child process writes progress step after step and is killed at a
// random moment; the file must then hold exactly the values before or after the step in flight,
// every key written so far, and nothing the next launch would set aside.
// TC_STORE_KILL_TRIALS sets the number of trials (`make soak` runs thousands).
#include "engine/platform/key_value_store.h"

#include "engine/platform/log.h"
#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

namespace tc {
namespace {

// Keys without a range of their own, so every value written is read back.
const std::array<const char*, 4> kKeys = {"First", "Second", "Third", "Fourth"};
constexpr int kMostSteps = 1000000;

// Step s sets key s mod 4 to s / 4: the values after any number of steps are known exactly.
std::map<std::string, std::int32_t> ValuesAfter(int steps) {
  std::map<std::string, std::int32_t> values;
  for (int step = std::max(0, steps - int(kKeys.size())); step < steps; ++step)
    values[kKeys[size_t(step) % kKeys.size()]] = step / int(kKeys.size());
  return values;
}

// The child: writes step after step, telling the parent through the pipe after each one.
[[noreturn]] void WriteProgress(const std::filesystem::path& file, int reportTo) {
  Logger log;
  KeyValueStore store(file, log);
  for (int step = 0; step < kMostSteps; ++step) {
    store.SetInt(kKeys[size_t(step) % kKeys.size()], step / int(kKeys.size()));
    char done = 1;
    if (::write(reportTo, &done, 1) != 1) ::_exit(1);
  }
  ::_exit(0);
}

// Steps the child reported, reading until it is gone; waits for at least `least` of them.
int ReadSteps(int from, int least) {
  int steps = 0;
  std::array<char, 4096> buffer{};
  for (;;) {
    ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return steps;
    steps += int(count);
    if (least > 0 && steps >= least) return steps;
  }
}

int Trials() {
  const char* text = std::getenv("TC_STORE_KILL_TRIALS");
  int trials = text ? std::atoi(text) : 0;
  return trials > 0 ? trials : 30;
}

TEST(StoreKillTest, AKilledWriterLeavesTheOldOrTheNewValuesAndNeverADamagedFile) {
  TempFolder folder;
  std::filesystem::path file = folder / "store.json";
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 20000);

  for (int trial = 0, trials = Trials(); trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      WriteProgress(file, pipe[1]);
    }
    ::close(pipe[1]);

    // Every key exists once the first round is written; then the kill comes at a random moment.
    int steps = ReadSteps(pipe[0], int(kKeys.size()));
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    steps += ReadSteps(pipe[0], 0);
    ::close(pipe[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";

    Logger log;
    auto lines = std::make_shared<MemoryLogSink>();
    log.AddSink(lines);
    KeyValueStore relaunched(file, log);
    EXPECT_FALSE(lines->Contains("damaged")) << lines->Lines().front();
    std::map<std::string, std::int32_t> found;
    for (const char* key : kKeys) {
      ASSERT_TRUE(relaunched.HasKey(key)) << key << " was lost after " << steps << " steps";
      found[key] = relaunched.GetInt(key);
    }
    // The step in flight when the kill came is either wholly in the file or not at all.
    EXPECT_TRUE(found == ValuesAfter(steps) || found == ValuesAfter(steps + 1)) << "after " << steps << " steps";
  }
}

}  // namespace
}  // namespace tc
