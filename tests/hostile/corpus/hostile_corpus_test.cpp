// The hostile corpus: files nobody should write, each fed through the path the game itself reads
// it by (a scene or map through --scene, a store through the data folder, options through the
// command line), refused with one message that names its place, or read as it should be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "app/options.h"
#include "engine/runner/headless_runner.h"
#include "engine/scene/scene_validator.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(TC_SOURCE_ASSETS) / ".." / "tests" / "hostile" / "corpus";

// What loading a scene file as `--scene FILE` says; "" when it loads.
std::string LoadMessage(const std::filesystem::path& file) {
  RunnerOptions options;
  HeadlessRunner runner(options);
  std::string error;
  if (runner.LoadScene(file.string(), &error)) return "";
  return error;
}

bool HasRawControlBytes(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus / folder)) names.insert(entry.path().filename());
  return names;
}

struct SceneCase {
  const char* file;
  // Fragments of the one message, in order; none: the file loads.
  std::vector<std::string> said;
};

// The message names the file and then the place; validate-scene says the same words.
void ExpectRefusedAtItsPlace(const std::filesystem::path& file, const std::vector<std::string>& said) {
  std::string message = LoadMessage(file);
  if (said.empty()) {
    EXPECT_EQ(message, "") << file;
    EXPECT_EQ(ValidateSceneFile(file, TC_SOURCE_ASSETS), "") << file;
    return;
  }
  EXPECT_EQ(message.rfind(file.string(), 0), 0u) << message;
  size_t at = 0;
  for (const std::string& fragment : said) {
    size_t found = message.find(fragment, at);
    EXPECT_NE(found, std::string::npos) << "missing '" << fragment << "' in: " << message;
    if (found != std::string::npos) at = found + fragment.size();
  }
  EXPECT_FALSE(HasRawControlBytes(message)) << file;
  EXPECT_LT(message.size(), 400u) << file;
  EXPECT_EQ(ValidateSceneFile(file, TC_SOURCE_ASSETS), message) << file;
}

TEST(HostileCorpus, ScenesAndMapsAreRefusedAtTheirPlaceOrLoad) {
  const std::vector<SceneCase> cases = {
      {"scenes/number-beyond-a-double.json", {": /a: position[0]: number out of range (1e400)"}},
      {"scenes/negative-number-beyond-a-double.json",
       {": /Holder/Spinner: Rigidbody._drag: number out of range (-1e999)"}},
      {"scenes/number-beyond-a-double-in-an-override.json", {": /Key1: overrides[0].scale[1]: number out of range"}},
      {"maps/byte-order-mark.level", {}},
      {"maps/control-bytes-in-a-value.level",
       {":1:9: ground is Sand, Grass, Dirt or Stone, not '\\x1b[2J\\x1b]0;owned"}},
      {"maps/control-bytes-in-a-key.level", {":2:1: unknown header key '\\x1b[31mcolour\\x1b[0m'"}},
      // The fault lies inside a mark's prefab; the message points at the mark first.
      {"maps/dense-64-by-64.level", {".level:", "more than 20000 objects in one load"}},
  };
  std::set<std::string> listed;
  for (const SceneCase& c : cases) {
    ExpectRefusedAtItsPlace(kCorpus / c.file, c.said);
    listed.insert(std::filesystem::path(c.file).filename());
  }
  std::set<std::string> onDisk = FilesIn("scenes");
  onDisk.merge(FilesIn("maps"));
  EXPECT_EQ(listed, onDisk) << "every file of the corpus has its expected outcome here";
}

TEST(HostileCorpus, MapFaultsInAPrefabPointAtTheMarksLineAndColumn) {
  std::string message = LoadMessage(kCorpus / "maps/dense-64-by-64.level");
  std::string place = message.substr(0, message.find(": "));
  // FILE:LINE:COL of a cell inside the map's rows.
  size_t column = place.rfind(':');
  size_t line = place.rfind(':', column - 1);
  ASSERT_NE(line, std::string::npos) << message;
  EXPECT_GE(std::stoi(place.substr(line + 1)), 3) << message;
  EXPECT_GE(std::stoi(place.substr(column + 1)), 1) << message;
}

// Files too large to keep in the corpus are written when the test runs.
TEST(HostileCorpus, HugeFilesAreRefusedWithAPlaceAndQuotedInPart) {
  TempFolder folder;
  std::filesystem::path longLine = folder / "long-line.level";
  WriteFile(longLine, std::string(250 * 1000, 'x') + "\nmap:\n###\n#P#\n###\n");
  ExpectRefusedAtItsPlace(longLine, {":1:1: expected 'key: value' or 'map:', not '" + std::string(60, 'x') + "'..."});

  std::filesystem::path nineMegabytes = folder / "nine-megabytes.level";
  WriteFile(nineMegabytes, "// " + std::string(9 * 1024 * 1024, 'x') + "\nmap:\n###\n");
  ExpectRefusedAtItsPlace(nineMegabytes, {":1:1: the file is larger than 256 KiB"});
}

// A pipe fed without end: the read stops just past the limit instead of filling memory.
TEST(HostileCorpus, AnEndlessPipeIsReadOnlyUpToTheLimit) {
  TempFolder folder;
  std::filesystem::path pipe = folder / "endless.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The reader closes early: the writer then sees EPIPE instead of being killed.
  ::signal(SIGPIPE, SIG_IGN);
  // A reader of the test's own holds the pipe open, so the writer can open it now and the game's
  // read is sure to find a writer; closing it afterwards ends the writer.
  int holder = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  int writer = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  std::thread feeder([writer] {
    std::string chunk = "[" + std::string(65535, ' ');
    while (::write(writer, chunk.data(), chunk.size()) > 0) {
    }
    ::close(writer);
  });
  std::string message = LoadMessage(pipe);
  ::close(holder);
  feeder.join();
  EXPECT_NE(message.find("more than the 8388608 bytes a file may hold"), std::string::npos) << message;
}

struct StoreCase {
  const char* file;
  bool setAside;
  std::map<std::string, std::int32_t> kept;
  std::vector<std::string> gone;
};

TEST(HostileCorpus, StoredNumbersOutsideTheirRangeSetTheFileAsideAndKeepTheRest) {
  const std::vector<StoreCase> cases = {
      {"level-at-the-top.json", false, {{"Level", 2147483647}}, {}},
      {"level-zero.json", true, {{"Level", 1}, {"Money", 30}}, {}},
      {"skin-progress-past-the-bar.json", true, {{"Level", 3}, {"FinishSkin1Opened", 1}}, {"FinishSkinProgress"}},
      {"skin-number-above-two.json", false, {{"Level", 4}, {"FinishSkinCurrentNumber", 7}}, {}},
  };
  std::set<std::string> listed;
  for (const StoreCase& c : cases) {
    listed.insert(c.file);
    TempFolder data;
    std::filesystem::copy_file(kCorpus / "stores" / c.file, data / "store.json");
    RunnerOptions options;
    options.dataFolder = data.Path();
    HeadlessRunner runner(options);
    // The start-up scene writes the first level when the stored one was set aside.
    ASSERT_TRUE(runner.LoadScene("Boot")) << c.file;
    KeyValueStore& store = runner.GetPlatform().Store();
    EXPECT_EQ(std::filesystem::exists(data / "store.json.damaged"), c.setAside) << c.file;
    for (const auto& [key, value] : c.kept) EXPECT_EQ(store.GetInt(key, -1), value) << c.file << " " << key;
    for (const std::string& key : c.gone) EXPECT_FALSE(store.HasKey(key)) << c.file << " " << key;
  }
  EXPECT_EQ(listed, FilesIn("stores"));
}

TEST(HostileCorpus, OptionMistakesAreRefusedUpFrontWithExitCodeTwo) {
  const std::map<std::string, std::string> said = {
      {"value-forgotten.args", "--scene needs a value, not the option '--data-dir'"},
      {"trace-into-a-missing-folder.args", "--trace writes into the folder 'no-such-folder', which does not exist"},
      {"audio-into-a-missing-folder.args", "--audio-out writes into the folder 'no-such-folder', which does not exist"},
  };
  std::set<std::string> listed;
  for (const auto& [file, fragment] : said) {
    listed.insert(file);
    std::ifstream stream(kCorpus / "options" / file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    ParsedOptions parsed = ParseOptions(std::vector<std::string_view>(lines.begin(), lines.end()));
    EXPECT_EQ(parsed.exitCode, 2) << file;
    EXPECT_NE(parsed.message.find(fragment), std::string::npos) << file << ": " << parsed.message;
  }
  EXPECT_EQ(listed, FilesIn("options"));
}

}  // namespace
}  // namespace tc
