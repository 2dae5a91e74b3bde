/*
 * Exercises KeyValueStore in memory and on disk, mostly by writing with one store and reading with
 * a second one on the same path, as a relaunch would. The rest plants a file first and then opens
 * a store on it: a leftover temporary, a value out of range, damaged contents or even a folder.
 * What the store cannot accept is moved beside the file under a .damaged name and reported in the
 * log. The fixture catches log lines in memory, so tests can also check that nothing was reported.
 */
#include "engine/platform/key_value_store.h"

#include "engine/platform/log.h"
#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace tc {
namespace {

// A key of this test's own with a range, as the game registers its keys.
constexpr StoredRange kProbeRanges[] = {{"ProbeLevel", 1, 99}};
// The bool is there so that the call can run at namespace scope, during static initialization and
// so before any test opens a store.
const bool kProbeRangesRegistered = RegisterStoredRanges(kProbeRanges);

class KeyValueStoreTest : public testing::Test {
 protected:
  KeyValueStoreTest() { _log.AddSink(_lines); }

  std::filesystem::path File() const { return _folder / "store.json"; }
  // The suffix goes after the whole file name: Beside(".tmp") is store.json.tmp, not store.tmp.
  std::filesystem::path Beside(const std::string& suffix) const { return _folder / ("store.json" + suffix); }

  TempFolder _folder;
  Logger _log;
  std::shared_ptr<MemoryLogSink> _lines = std::make_shared<MemoryLogSink>();
};

TEST_F(KeyValueStoreTest, MemoryStoreKeepsValuesAndDefaults) {
  // Built without a path, this store has no file behind it.
  KeyValueStore store(_log);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(store.GetInt("Level"), 0);
  EXPECT_EQ(store.GetInt("Level", 1), 1);

  store.SetInt("Level", 0);
  EXPECT_TRUE(store.HasKey("Level"));  // a stored zero is not the same as no key
  EXPECT_EQ(store.GetInt("Level", 1), 0);

  store.DeleteKey("Level");
  EXPECT_FALSE(store.HasKey("Level"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveARelaunch) {
  {
    // The inner scope destroys this store before the next one opens the file, so the values below
    // can only come from disk.
    KeyValueStore store(File(), _log);
    store.SetInt("Level", 7);
    store.SetInt("Worst", std::numeric_limits<std::int32_t>::min());
    store.SetInt("Best", std::numeric_limits<std::int32_t>::max());
    store.SetInt("Gone", 3);
    store.DeleteKey("Gone");
    store.SetInt("Level", 8);
  }

  KeyValueStore relaunched(File(), _log);
  EXPECT_EQ(relaunched.GetInt("Level"), 8);
  EXPECT_EQ(relaunched.GetInt("Worst"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(relaunched.GetInt("Best"), std::numeric_limits<std::int32_t>::max());
  EXPECT_FALSE(relaunched.HasKey("Gone"));

  // Other tools read the file: one JSON object of key to integer.
  nlohmann::json expected = {{"Level", 8},
                             {"Worst", std::numeric_limits<std::int32_t>::min()},
                             {"Best", std::numeric_limits<std::int32_t>::max()}};
  // Comparing the whole object also shows that the deleted key left the file and that the store
  // adds no keys of its own.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(File())), expected);
  EXPECT_FALSE(std::filesystem::exists(Beside(".tmp")));
  EXPECT_TRUE(_lines->Lines().empty());
}

TEST_F(KeyValueStoreTest, CreatesTheFolderOnFirstWrite) {
  std::filesystem::path file = _folder / "new" / "deeper" / "store.json";
  // Each temporary store is gone at the end of its statement, so the 2 read back must have passed
  // through the file. Neither "new" nor "deeper" exists beforehand.
  KeyValueStore(file, _log).SetInt("Level", 2);
  EXPECT_EQ(KeyValueStore(file, _log).GetInt("Level"), 2);
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileFromAnInterruptedWriteLosesNothing) {
  KeyValueStore(File(), _log).SetInt("Level", 4);
  // The real file still holds 4. Reading this leftover instead would give 9 or a parse failure, so
  // the 4 below shows it was ignored.
  WriteFile(Beside(".tmp"), "{\n  \"Level\": 9");  // cut off mid-write

  KeyValueStore relaunched(File(), _log);
  EXPECT_EQ(relaunched.GetInt("Level"), 4);
  // Opening the store clears the leftover away and does not treat it as damage: no set-aside copy,
  // no error.
  EXPECT_FALSE(std::filesystem::exists(Beside(".tmp")));
  EXPECT_FALSE(std::filesystem::exists(Beside(".damaged")));
  EXPECT_FALSE(_lines->Contains("error"));
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsTheValueForThisRunAndLogsAnError) {
  // A file cannot hold store.json, so the write fails whatever the user's rights are.
  WriteFile(_folder / "blocker", "a file where the folder should be");
  KeyValueStore store(_folder / "blocker" / "store.json", _log);

  store.SetInt("Level", 5);

  EXPECT_EQ(store.GetInt("Level"), 5);
  // The one line must cover the whole run: opening the store and the failed save together.
  ASSERT_EQ(_lines->Lines().size(), 1u);
  EXPECT_TRUE(_lines->Contains("error: store:")) << _lines->Lines()[0];
}

std::string Repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Unlike a value of the wrong type, which makes the store start empty, a value that is only out of
// range costs just its own key. Here 100 is one past the limit of 99, so ProbeLevel goes while
// Money and Other stay. The original file is still kept whole as the .damaged copy.
TEST_F(KeyValueStoreTest, AValueOutsideItsRangeSetsTheFileAsideAndTheValuesInRangeCarryOn) {
  const std::string contents = R"({"ProbeLevel": 100, "Money": 40, "Other": -7})";
  WriteFile(File(), contents);

  KeyValueStore store(File(), _log);

  EXPECT_FALSE(store.HasKey("ProbeLevel"));
  EXPECT_EQ(store.GetInt("Money"), 40);
  EXPECT_EQ(store.GetInt("Other"), -7);
  ASSERT_EQ(_lines->Lines().size(), 1u);
  EXPECT_NE(_lines->Lines()[0].find("\"ProbeLevel\" holds 100, outside its range 1 to 99"), std::string::npos)
      << _lines->Lines()[0];
  EXPECT_EQ(ReadFile(Beside(".damaged")), contents);
  // Saved at once, so a run that changes nothing still keeps them.
  KeyValueStore relaunched(File(), _log);
  EXPECT_EQ(relaunched.GetInt("Money"), 40);
  EXPECT_FALSE(relaunched.HasKey("ProbeLevel"));
}

TEST_F(KeyValueStoreTest, ValuesAtTheEndsOfTheirRangeAreKept) {
  // Both ends count as inside the range. Other is not in kProbeRanges, so here it is held only to
  // the 32-bit limit, and 2147483647 is the largest value that fits.
  WriteFile(File(), R"({"ProbeLevel": 99, "Other": 2147483647})");
  KeyValueStore store(File(), _log);
  EXPECT_EQ(store.GetInt("ProbeLevel"), 99);
  EXPECT_EQ(store.GetInt("Other"), 2147483647);
  EXPECT_TRUE(_lines->Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(Beside(".damaged")));
}

struct DamagedCase {
  const char* name;
  std::string contents;
  const char* problem;  // what the log line must say was wrong
  // Prints the name alone, which keeps contents of up to two megabytes out of failure messages.
  friend std::ostream& operator<<(std::ostream& out, const DamagedCase& c) { return out << c.name; }
};

// KeyValueStoreTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DamagedStoreTest : public KeyValueStoreTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsSetAsideWithOneLogLineAndTheStoreStartsFromDefaults) {
  const DamagedCase& damaged = GetParam();
  WriteFile(File(), damaged.contents);

  KeyValueStore store(File(), _log);

  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(store.GetInt("Level", 1), 1);
  ASSERT_EQ(_lines->Lines().size(), 1u);
  const std::string& line = _lines->Lines()[0];
  EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
  EXPECT_NE(line.find(damaged.problem), std::string::npos) << line;
  // dump throws on invalid UTF-8 by default, so this catches a message that quotes raw junk or
  // cuts a character in half.
  EXPECT_NO_THROW(nlohmann::json(line).dump()) << "the log line must stay valid UTF-8";
  EXPECT_NE(line.find(Beside(".damaged").string()), std::string::npos) << line;

  // The damaged bytes are kept untouched, even after the fresh store saves.
  store.SetInt("Level", 1);
  EXPECT_EQ(ReadFile(Beside(".damaged")), damaged.contents);
  // A store opened afresh must find the 1, so saving works again once the damaged file is out of
  // the way.
  EXPECT_EQ(KeyValueStore(File(), _log).GetInt("Level"), 1);
}

// JunkBytes gives its length of 8 because the leading zero byte would otherwise end the string at
// once. AboveInt32 and BelowInt32 each lie one past the limits 2147483647 and -2147483648.
// GoodThenBad has a valid Level of 3, yet the test expects no Level: one value of the wrong type
// discards them all. The lambda turns case names into test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    testing::Values(DamagedCase{"JunkBytes", std::string("\x00\xff\xfe junk", 8), "not valid JSON"},
                    DamagedCase{"Empty", "", "not valid JSON"},
                    DamagedCase{"TruncatedJson", "{\"Level\": 3, \"Mon", "not valid JSON"},
                    DamagedCase{"ArrayInsteadOfObject", "[1, 2, 3]", "not a JSON object"},
                    DamagedCase{"StringValue", "{\"Level\": \"3\"}", "\"Level\" holds \"3\", which is not an integer"},
                    DamagedCase{"FractionValue", "{\"Level\": 1.5}", "not an integer"},
                    DamagedCase{"AboveInt32", "{\"Level\": 2147483648}", "outside the 32-bit integer range"},
                    DamagedCase{"BelowInt32", "{\"Level\": -2147483649}", "outside the 32-bit integer range"},
                    DamagedCase{"InvalidUtf8Text", "{\"Name\": \"\xC3(\"}", "not valid JSON"},
                    // Long enough to be cut short in the message, with the cut inside a character.
                    DamagedCase{"LongUnicodeText", "{\"Name\": \"" + Repeated("é", 30) + "\"}", "\"Name\" holds \"éé"},
                    DamagedCase{"GoodThenBad", "{\"Level\": 3, \"Money\": null}", "\"Money\" holds null"},
                    // Deeper than the stack would allow if the value were written out whole.
                    DamagedCase{"DeeplyNestedValue",
                                "{\"Level\": " + Repeated("[", 200000) + Repeated("]", 200000) + "}",
                                "\"Level\" holds an array, which is not an integer"},
                    DamagedCase{"FarTooLarge", "{\"Level\": 3" + std::string(2 * 1024 * 1024, ' ') + "}",
                                "bytes, more than a store ever holds"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, UnreadableStoreIsSetAsideToo) {
  // The folder is moved aside as it is, which frees the path for the file that SetInt then writes.
  std::filesystem::create_directories(File());  // a folder cannot be read as a file, even by root

  KeyValueStore store(File(), _log);
  store.SetInt("Level", 2);

  EXPECT_TRUE(_lines->Contains("not a regular file"));
  EXPECT_TRUE(std::filesystem::is_directory(Beside(".damaged")));
  EXPECT_EQ(KeyValueStore(File(), _log).GetInt("Level"), 2);
}

TEST_F(KeyValueStoreTest, LaterDamagedFilesNeverOverwriteEarlierSetAsideCopies) {
  // Opening the store is enough to set the junk aside; nothing is saved through it. The first copy
  // takes the plain .damaged name, and later ones count up from .1.
  for (const char* junk : {"first", "second", "third"}) {
    WriteFile(File(), junk);
    KeyValueStore store(File(), _log);
  }

  EXPECT_EQ(ReadFile(Beside(".damaged")), "first");
  EXPECT_EQ(ReadFile(Beside(".damaged.1")), "second");
  EXPECT_EQ(ReadFile(Beside(".damaged.2")), "third");
  EXPECT_TRUE(_lines->Contains(Beside(".damaged.2").string()));
}

}  // namespace
}  // namespace tc
