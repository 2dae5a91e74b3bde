// Recorded runs played back: the bot's levels and a person's strokes, pauses and uneven frames give
// the same trace, journal and level lines again; a file that cannot be played says why at once.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "app/app_core.h"
#include "app/run_replay.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/level_session.h"
#include "tests/app/replay/replay_test_support.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

struct AppRun {
  int exitCode = 0;
  std::string out;
  std::string err;
};

AppRun RunGame(AppOptions options) {
  options.headless = true;
  std::ostringstream out, err;
  AppRun run;
  run.exitCode = RunApp(options, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The lines of the output that say how a level ended.
std::string LevelLines(const std::string& out) {
  std::istringstream in(out);
  std::string lines;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("Level ")) lines += line + "\n";
  return lines;
}

AppOptions ReplayOf(const std::filesystem::path& file, const TempFolder& folder) {
  AppOptions options;
  options.replay = file.string();
  options.dataFolder = (folder / "replayed").string();
  options.trace = (folder / "replayed-trace.jsonl").string();
  return options;
}

TEST(ReplayRun, TheBotsLevelsReplayToTheSameTraceJournalAndLevelLines) {
  TempFolder folder;
  AppOptions recorded;
  recorded.autoplay = true;
  recorded.levels = 2;
  recorded.seed = 11;
  recorded.scene = "ThreeRooms";
  recorded.dataFolder = (folder / "recorded").string();
  recorded.trace = (folder / "trace.jsonl").string();
  recorded.record = (folder / "bot.tcr").string();
  AppRun original = RunGame(recorded);
  ASSERT_EQ(original.exitCode, 0) << original.err;
  ASSERT_EQ(LevelLines(original.out).size() > 0, true) << original.out;

  AppRun replayed = RunGame(ReplayOf(folder / "bot.tcr", folder));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(LevelLines(replayed.out), LevelLines(original.out));
  EXPECT_EQ(ReadAll(folder / "replayed-trace.jsonl"), ReadAll(folder / "trace.jsonl"));
  EXPECT_FALSE(ReadAll(folder / "trace.jsonl").empty());
  EXPECT_EQ(ReadAll(folder / "replayed" / "events.jsonl"), ReadAll(folder / "recorded" / "events.jsonl"));
  EXPECT_EQ(ReadAll(folder / "replayed" / "store.json"), ReadAll(folder / "recorded" / "store.json"));
}

// A person's run, fed through the input as the window feeds it: real-time frame steps, strokes
// whose finger moves in the frame it went down, a quick flick, a pause by key and one by focus.
constexpr int kPersonFrames = 2400;

struct PersonRun {
  std::string bytes;
  std::vector<nlohmann::json> trace;
  std::vector<Vec2> pointer;  // where the game saw the pointer, frame by frame
};

PersonRun PlayAsAPerson(const std::string& scene) {
  AppOptions options;
  options.scene = scene;
  options.seed = 5;
  RecordedRun recorded(options);
  Engine& engine = recorded.GetEngine();
  Input& input = engine.GetInput();
  // The person leaves the steering to the bot between their own strokes, so the level is played
  // through to its end.
  AutoplayBot bot(engine);
  FrameClock clock;
  PersonRun run;
  for (int frame = 0; frame < kPersonFrames; ++frame) {
    int t = frame % 300;
    Vec2 centre(270, 300);
    if (t == 10) {
      // Down and already moving in its first frame; then a still frame, and a drag that wanders.
      input.PressAt(centre);
      input.MoveTo(centre + Vec2(3, 40));
    } else if (t > 11 && t < 60) {
      input.MoveTo(centre + Vec2(60 * std::sin(t * 0.05f), 80 + t * 0.37f));
    } else if (t == 60) {
      input.Release();
    } else if (t == 70) {
      // A flick: down, across and up between two frames.
      input.PressAt(Vec2(100.5f, 500.25f));
      input.MoveTo(Vec2(140, 520));
      input.Release();
    } else if (t > 70) {
      bot.BeforeFrame();
    }
    if (frame == 400) ApplyPauseRequest(engine, PauseRequest::Toggle);
    if (frame == 430) ApplyPauseRequest(engine, PauseRequest::Toggle);
    if (frame == 600) ApplyPauseRequest(engine, PauseRequest::Away);
    if (frame == 640) ApplyPauseRequest(engine, PauseRequest::Toggle);
    // A window's frames follow the real clock, never quite equal, in whole milliseconds.
    engine.Frame(clock.Next(static_cast<float>((16000 + (frame * 7919) % 2500) / 1e6)));
    run.pointer.push_back(input.PointerPosition());
  }
  run.bytes = recorded.Recorder().Bytes();
  run.trace = recorded.Trace();
  return run;
}

TEST(ReplayRun, APersonsStrokesPausesAndUnevenFramesReplayToTheSameTrace) {
  TempFolder folder;
  PersonRun person = PlayAsAPerson("RoomOne");
  // The level was played to its end, and more.
  ASSERT_GT(person.trace.size(), 3u);
  std::string problem;
  ASSERT_TRUE(WriteReplayFile(folder / "person.tcr", person.bytes, problem)) << problem;
  AppRun replayed = RunGame(ReplayOf(folder / "person.tcr", folder));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("done after " + std::to_string(kPersonFrames) + " frames"), std::string::npos)
      << replayed.out;
  EXPECT_EQ(TraceLines(folder / "replayed-trace.jsonl"), person.trace);
}

TEST(ReplayRun, AFingerDownAndMovedInOneFrameIsSeenWhereItWentDownThenWhereItMoved) {
  PersonRun person = PlayAsAPerson("RoomOne");
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(person.bytes, error);
  ASSERT_TRUE(replay) << error.what;
  AppOptions options = OptionsOfReplay(AppOptions{}, replay->header);
  HeadlessRunner runner(InMemoryRunnerOptions(options));
  ASSERT_TRUE(ResumeReplay(runner, replay->header, std::cerr));
  ASSERT_TRUE(LoadFirstScene(runner, options, std::cerr));
  Engine& engine = runner.GetEngine();
  ReplayPlayer player(std::move(*replay));
  auto pause = [&engine](PauseRequest request) { ApplyPauseRequest(engine, request); };
  std::vector<Vec2> pointer;
  while (std::optional<float> step = player.FeedNextFrame(engine, pause)) {
    engine.Frame(*step);
    pointer.push_back(engine.GetInput().PointerPosition());
  }
  ASSERT_EQ(pointer.size(), person.pointer.size());
  for (size_t i = 0; i < pointer.size(); ++i) ASSERT_EQ(pointer[i], person.pointer[i]) << "frame " << i;
  // The press frame shows the touch-down point; the move shows a frame later.
  EXPECT_EQ(pointer[10], Vec2(270, 300));
  EXPECT_EQ(pointer[11], Vec2(273, 340));
}

// The bot's levels from the start-up scene, with each level's replay kept as F9 keeps it: once when
// the result screen is up, and once partway through a level.
constexpr int kBotLevels = 3;
// Into the last level: its keys and doors are under way.
constexpr int kPartwayFrames = 420;

struct BotRun {
  std::vector<std::string> levelReplays;
  std::vector<std::string> levelLines;
  std::string partwayReplay;
  std::string whole;
  std::vector<nlohmann::json> trace;
  double minutes = 0;
};

BotRun PlayWithTheBot(std::uint64_t seed) {
  AppOptions options;
  options.seed = seed;
  RecordedRun recorded(options);
  HeadlessRunner& runner = recorded.Runner();
  Engine& engine = recorded.GetEngine();
  const ReplayRecorder& recorder = recorded.Recorder();
  LevelSession session(runner);
  BotRun run;
  session.Begin(kBotLevels, kAutoplaySecondsPerLevel, [&](const LevelOutcome& outcome) {
    run.levelReplays.push_back(recorder.LevelBytes());
    run.levelLines.push_back(outcome.Line() + "\n");
  });
  std::string scene = engine.ActiveSceneName();
  int framesInScene = 0;
  while (session.Step()) {
    framesInScene = engine.ActiveSceneName() == scene ? framesInScene + 1 : 0;
    scene = engine.ActiveSceneName();
    bool inLastLevel = run.levelReplays.size() == kBotLevels - 1;
    if (inLastLevel && framesInScene == kPartwayFrames) run.partwayReplay = recorder.LevelBytes();
  }
  run.whole = recorder.Bytes();
  run.trace = recorded.Trace();
  run.minutes = engine.GetTime().time / 60;
  return run;
}

// The run's trace lines from the replay's first frame to its last.
std::vector<nlohmann::json> LinesOfTheReplay(const std::vector<nlohmann::json>& trace, const std::string& bytes) {
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(bytes, error);
  EXPECT_TRUE(replay) << error.what;
  if (!replay) return {};
  std::int64_t first = replay->header.start.time.frameCount + 1;
  std::int64_t last = first + replay->Frames() - 1;
  std::vector<nlohmann::json> lines;
  for (const nlohmann::json& line : trace) {
    std::int64_t frame = line["frame"];
    if (frame >= first && frame <= last) lines.push_back(line);
  }
  return lines;
}

TEST(ReplayRun, ALevelsReplayAlonePlaysThatLevelToTheSameTraceLines) {
  TempFolder folder;
  BotRun bot = PlayWithTheBot(3);
  ASSERT_EQ(bot.levelReplays.size(), static_cast<size_t>(kBotLevels));
  ASSERT_FALSE(bot.partwayReplay.empty());
  struct Case {
    std::string name;
    std::string bytes;
    std::string levelLine;
  };
  std::vector<Case> cases;
  for (int level = 0; level < kBotLevels; ++level)
    cases.push_back({"level " + std::to_string(level + 1), bot.levelReplays[level], bot.levelLines[level]});
  // Cut partway: the level goes on undecided when the replay ends.
  cases.push_back({"partway", bot.partwayReplay, ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<nlohmann::json> expected = LinesOfTheReplay(bot.trace, c.bytes);
    ASSERT_FALSE(expected.empty());
    std::string problem;
    ASSERT_TRUE(WriteReplayFile(folder / "level.tcr", c.bytes, problem)) << problem;
    AppOptions options = ReplayOf(folder / "level.tcr", folder);
    options.dataFolder = (folder / c.name).string();
    AppRun replayed = RunGame(options);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(TraceLines(folder / "replayed-trace.jsonl"), expected);
    EXPECT_EQ(LevelLines(replayed.out), c.levelLine);
    // A level's replay is of that level alone: far smaller than the run's.
    EXPECT_LT(c.bytes.size(), bot.whole.size());
  }
}

TEST(ReplayRun, AMinuteOfPlayIsAFewKilobytes) {
  BotRun bot = PlayWithTheBot(3);
  PersonRun person = PlayAsAPerson("RoomOne");
  double personMinutes = 0;
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(person.bytes, error);
  ASSERT_TRUE(replay) << error.what;
  for (const ReplayEvent& event : replay->events)
    if (event.kind == ReplayEvent::Kind::Frame) personMinutes += event.seconds * event.frames / 60;
  double botPerMinute = bot.whole.size() / bot.minutes;
  double personPerMinute = person.bytes.size() / personMinutes;
  RecordProperty("bot_bytes_per_minute", static_cast<int>(botPerMinute));
  RecordProperty("person_bytes_per_minute", static_cast<int>(personPerMinute));
  std::cout << "bot: " << botPerMinute << " B/min, person: " << personPerMinute << " B/min\n";
  EXPECT_LT(botPerMinute, 6000);
  EXPECT_LT(personPerMinute, 6000);
}

std::string Corrupted(std::string bytes, size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

TEST(ReplayRun, AFileThatCannotBePlayedGetsOneMessageAndExitCodeOne) {
  TempFolder folder;
  PersonRun person = PlayAsAPerson("RoomOne");
  std::string otherVersion = person.bytes;
  // The version follows the four-byte mark and the format number: its length, then its text.
  otherVersion.replace(6, 1, "9");
  struct Case {
    const char* name;
    std::string bytes;
    std::string scene;
    const char* says;
  };
  const Case cases[] = {
      {"cut short", person.bytes.substr(0, person.bytes.size() / 2), "Boot", "(cut short?)"},
      {"foreign", "{\"not\": \"a replay\"}\n", "Boot", "byte 0: not a replay file"},
      {"damaged record", Corrupted(person.bytes, person.bytes.size() - 1, 10), "Boot", "unknown record"},
      {"another level's", person.bytes, "ThreeRooms", "is a run of 'RoomOne', not of 'ThreeRooms'"},
      {"another version's", otherVersion, "Boot", "was recorded by tunnelcrown 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path file = folder / "bad.tcr";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    AppOptions options = ReplayOf(file, folder);
    options.scene = c.scene;
    AppRun run = RunGame(options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }

  // Asked to, another version's replay plays, with a warning.
  std::ofstream(folder / "old.tcr", std::ios::binary | std::ios::trunc) << otherVersion;
  AppOptions options = ReplayOf(folder / "old.tcr", folder);
  options.anyVersion = true;
  AppRun run = RunGame(options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("warning: "), std::string::npos) << run.err;
  EXPECT_EQ(TraceLines(folder / "replayed-trace.jsonl"), person.trace);
}

TEST(ReplayRun, AReplayLeavesAFoldersOwnProgressAlone) {
  TempFolder folder;
  PersonRun person = PlayAsAPerson("RoomOne");
  std::string problem;
  ASSERT_TRUE(WriteReplayFile(folder / "person.tcr", person.bytes, problem)) << problem;
  std::filesystem::create_directories(folder / "replayed");
  std::ofstream(folder / "replayed" / "store.json") << "{\"Level\": 7, \"Money\": 300}";
  AppRun run = RunGame(ReplayOf(folder / "person.tcr", folder));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("progress of its own"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(folder / "replayed" / "store.json"), "{\"Level\": 7, \"Money\": 300}");
}

}  // namespace
}  // namespace tc
