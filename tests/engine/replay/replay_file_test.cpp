// The replay file: what is written reads back the same, exactly, and a damaged or foreign file is
// refused at the byte where it goes wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>

#include "engine/runner/replay_file.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

using Kind = ReplayEvent::Kind;

ReplayHeader SomeHeader() {
  ReplayHeader header;
  header.version = "9.8.7";
  header.seed = 0xfedcba9876543210ull;
  header.scene = "ThreeRooms";
  header.screen = Screen{390, 844};
  header.stored = {{"Level", 4}, {"Money", 2147483647}, {"Odd", -2147483647 - 1}};
  // A level's moment, mid-run: its clocks, a slow motion, the finger held down across the switch.
  Time& time = header.start.time;
  time.time = 123.456789012345;
  time.deltaTime = 0.0081f;
  time.timeScale = 0.5f;
  time.fixedDeltaTime = 0.01f;
  time.unscaledTime = 130.25;
  time.unscaledDeltaTime = 0.0162f;
  time.frameCount = 7777;
  header.start.physicsBacklog = 0.0049;
  header.start.paused = true;
  header.start.random = Random(99).GetState();
  header.start.pointer = PointerState{true, Vec2(120, 301), Vec2(-3, 299)};
  return header;
}

// A window's frame of so many whole milliseconds, as the app makes them.
float Milliseconds(int count) { return static_cast<float>(count / 1000.0); }

std::vector<ReplayEvent> SomeEvents() {
  return {
      // The headless step, which is no whole number of milliseconds.
      ReplayEvent::FrameOf(1.0f / 60.0f),
      ReplayEvent::FrameOf(1.0f / 60.0f),
      // Down and moved in one frame, a long way off and then a short step.
      ReplayEvent::PressAt(Vec2(200, 400)),
      ReplayEvent::MoveTo(Vec2(212, 380)),
      ReplayEvent::FrameOf(1.0f / 60.0f),
      ReplayEvent::MoveTo(Vec2(213, 377)),
      // A window's frames: a step, its changes by one and by more, and moves near and far.
      ReplayEvent::FrameOf(Milliseconds(17)),
      ReplayEvent::MoveTo(Vec2(209, 381)),
      ReplayEvent::FrameOf(Milliseconds(16)),
      ReplayEvent::FrameOf(Milliseconds(17)),
      ReplayEvent::FrameOf(Milliseconds(17)),
      ReplayEvent::MoveTo(Vec2(240, 381)),
      ReplayEvent::FrameOf(Milliseconds(18)),
      ReplayEvent::FrameOf(Milliseconds(40)),
      // Several moves between two frames: the input keeps the last.
      ReplayEvent::MoveTo(Vec2(1, 2)),
      ReplayEvent::MoveTo(Vec2(3, 4)),
      ReplayEvent::FrameOf(Milliseconds(41)),
      ReplayEvent::Paused(PauseRequest::Away),
      ReplayEvent::Resized(Screen{844, 390}),
      ReplayEvent::FrameOf(0.1f),
      ReplayEvent::Release(),
      ReplayEvent::Paused(PauseRequest::Toggle),
      ReplayEvent::FrameOf(0.0f),
      ReplayEvent::MoveTo(Vec2(-1000000, 1000000)),
  };
}

std::string Encode(const ReplayHeader& header, const std::vector<ReplayEvent>& events) {
  ReplayWriter writer(header);
  for (const ReplayEvent& event : events) writer.Add(event);
  return writer.Bytes();
}

// The events as the reader gives them: runs of equal frames are one event with a count, and of moves
// in a row only the last is kept.
std::vector<ReplayEvent> Merged(const std::vector<ReplayEvent>& events) {
  std::vector<ReplayEvent> merged;
  for (const ReplayEvent& event : events) {
    bool sameFrame = !merged.empty() && event.kind == Kind::Frame && merged.back().kind == Kind::Frame &&
                     merged.back().seconds == event.seconds;
    bool laterMove = !merged.empty() && event.kind == Kind::Move && merged.back().kind == Kind::Move;
    if (sameFrame) {
      merged.back().frames += event.frames;
    } else if (laterMove) {
      merged.back() = event;
    } else {
      merged.push_back(event);
    }
  }
  return merged;
}

void ExpectSame(const ReplayEvent& read, const ReplayEvent& written) {
  EXPECT_EQ(read.kind, written.kind);
  // Bit for bit: a replay that rounds a position or a step plays a different run.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read.position.x), std::bit_cast<std::uint32_t>(written.position.x));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read.position.y), std::bit_cast<std::uint32_t>(written.position.y));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read.seconds), std::bit_cast<std::uint32_t>(written.seconds));
  EXPECT_EQ(read.frames, written.frames);
  EXPECT_EQ(read.pause, written.pause);
  EXPECT_EQ(read.screen.width, written.screen.width);
  EXPECT_EQ(read.screen.height, written.screen.height);
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  ReplayHeader header = SomeHeader();
  std::vector<ReplayEvent> events = SomeEvents();
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(Encode(header, events), error);
  ASSERT_TRUE(replay) << error.offset << ": " << error.what;
  EXPECT_EQ(replay->header.version, header.version);
  EXPECT_EQ(replay->header.seed, header.seed);
  EXPECT_EQ(replay->header.scene, header.scene);
  EXPECT_EQ(replay->header.screen.width, 390);
  EXPECT_EQ(replay->header.screen.height, 844);
  EXPECT_EQ(replay->header.stored, header.stored);
  const EngineMoment& start = replay->header.start;
  EXPECT_EQ(start.time.time, header.start.time.time);
  EXPECT_EQ(start.time.deltaTime, header.start.time.deltaTime);
  EXPECT_EQ(start.time.timeScale, header.start.time.timeScale);
  EXPECT_EQ(start.time.fixedDeltaTime, header.start.time.fixedDeltaTime);
  EXPECT_EQ(start.time.unscaledTime, header.start.time.unscaledTime);
  EXPECT_EQ(start.time.unscaledDeltaTime, header.start.time.unscaledDeltaTime);
  EXPECT_EQ(start.time.frameCount, header.start.time.frameCount);
  EXPECT_EQ(start.physicsBacklog, header.start.physicsBacklog);
  EXPECT_EQ(start.paused, header.start.paused);
  EXPECT_EQ(start.random, header.start.random);
  EXPECT_EQ(start.pointer.held, true);
  EXPECT_EQ(start.pointer.position, header.start.pointer.position);
  EXPECT_EQ(start.pointer.pending, header.start.pointer.pending);
  std::vector<ReplayEvent> expected = Merged(events);
  ASSERT_EQ(replay->events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(replay->events[i], expected[i]);
  }
  EXPECT_EQ(replay->Frames(), 12);
}

TEST(ReplayFile, PositionsAreKeptOnWholePixelsAsTheInputReadsThem) {
  ReplayHeader header = SomeHeader();
  std::string bytes = Encode(header, {ReplayEvent::PressAt(Vec2(10.4f, -3.5f)), ReplayEvent::MoveTo(Vec2(11.6f, 2.2f)),
                                      ReplayEvent::FrameOf(1.0f / 60.0f)});
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(bytes, error);
  ASSERT_TRUE(replay) << error.what;
  ASSERT_EQ(replay->events.size(), 3u);
  EXPECT_EQ(replay->events[0].position, OnWholePixels(Vec2(10.4f, -3.5f)));
  EXPECT_EQ(replay->events[1].position, Vec2(12, 2));
}

TEST(ReplayFile, AFrameOfSmallStepsIsOneByte) {
  // A drag in a window: every frame's step a millisecond either way, the finger a few pixels on.
  ReplayWriter writer(SomeHeader());
  writer.Add(ReplayEvent::PressAt(Vec2(100, 100)));
  size_t before = writer.Bytes().size();
  constexpr int kFrames = 600;
  for (int i = 0; i < kFrames; ++i) {
    writer.Add(ReplayEvent::MoveTo(
        Vec2(100 + std::round(20 * std::sin(i * 0.1f)), 100 + std::round(9 * std::cos(i * 0.05f)))));
    writer.Add(ReplayEvent::FrameOf(Milliseconds(16 + i % 2)));
  }
  EXPECT_LE(writer.Bytes().size() - before, static_cast<size_t>(kFrames) + 4);
}

TEST(ReplayFile, AMinuteOfSteadyFramesIsAFewBytes) {
  size_t header = Encode(SomeHeader(), {}).size();
  ReplayWriter writer(SomeHeader());
  for (int i = 0; i < 3600; ++i) writer.Add(ReplayEvent::FrameOf(1.0f / 60.0f));
  std::string bytes = writer.Bytes();
  // The step once, then a count.
  EXPECT_LE(bytes.size() - header, 8u);
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(bytes, error);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->Frames(), 3600);
  EXPECT_EQ(replay->events.size(), 1u);
}

TEST(ReplayFile, EveryCutOfAFileIsRefusedAsCutShort) {
  std::string bytes = Encode(SomeHeader(), SomeEvents());
  for (size_t size = 0; size < bytes.size(); ++size) {
    ReplayError error;
    EXPECT_FALSE(DecodeReplay(bytes.substr(0, size), error)) << size;
    EXPECT_LE(error.offset, size);
    if (size >= 4) {
      EXPECT_NE(error.what.find("cut short"), std::string::npos) << size << ": " << error.what;
    }
  }
}

TEST(ReplayFile, DamagedBytesAreNamedWhereTheyAre) {
  std::string good = Encode(SomeHeader(), SomeEvents());
  // The first record follows the header; find it by encoding no events.
  size_t body = Encode(SomeHeader(), {}).size() - 1;
  struct Case {
    const char* name;
    std::string bytes;
    size_t offset;
    const char* says;
  };
  std::string wrongFormat = good;
  wrongFormat[4] = 7;
  std::string unknownRecord = good;
  unknownRecord[body] = 10;
  std::string trailing = good + "x";
  std::string hugeScreen = good;
  // The screen width (390: two bytes) follows the version, seed and scene.
  std::string header = good.substr(0, body);
  size_t widthAt = header.find("ThreeRooms") + 10;
  hugeScreen[widthAt] = static_cast<char>(0xff), hugeScreen[widthAt + 1] = static_cast<char>(0xff);
  hugeScreen.insert(widthAt + 2, "\x7f");
  std::string badStep = Encode(SomeHeader(), {ReplayEvent::FrameOf(5.0f)});
  // A change of step before any step in whole milliseconds, and a move past the farthest pixel.
  std::string changeFirst = Encode(SomeHeader(), {ReplayEvent::FrameOf(1.0f / 60.0f)});
  changeFirst.insert(body + 5, "\x04\x02");
  // A step of 2^20 + 10 pixels right, from a pointer left of the origin: past the farthest pixel.
  std::string farOff = good.substr(0, body) + std::string("\x06\x94\x80\x80\x01\x00\x00", 7);
  std::string zeroRandom = good;
  std::uint64_t firstWord = SomeHeader().start.random[0];
  size_t randomAt = good.find(std::string(reinterpret_cast<const char*>(&firstWord), 8));
  for (size_t i = 0; i < 32; ++i) zeroRandom[randomAt + i] = 0;
  const Case cases[] = {
      {"foreign", "PK\x03\x04 a zip file", 0, "not a replay file"},
      {"wrong format", wrongFormat, 4, "replay format 7"},
      {"unknown record", unknownRecord, body, "unknown record"},
      {"bytes after the end", trailing, good.size(), "after the end mark"},
      {"a screen far too large", hugeScreen, widthAt, "screen width"},
      {"a step of five seconds", badStep, body + 1, "frame step"},
      {"a change of no whole step", changeFirst, body + 5, "no whole milliseconds"},
      {"a pointer far off", farOff, body, "far off any screen"},
      {"a random state of zeros", zeroRandom, randomAt, "all zeros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayError error;
    EXPECT_FALSE(DecodeReplay(c.bytes, error));
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_NE(error.what.find(c.says), std::string::npos) << error.what;
  }
}

TEST(ReplayFile, AFileIsNamedInItsMessage) {
  TempFolder folder;
  std::filesystem::path file = folder / "cut.tcr";
  std::string bytes = Encode(SomeHeader(), SomeEvents());
  std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
  std::string message;
  EXPECT_FALSE(ReadReplay(file, message));
  EXPECT_EQ(message.find(file.string() + ": byte "), 0u) << message;

  std::string problem;
  ASSERT_TRUE(WriteReplayFile(folder / "whole.tcr", bytes, problem)) << problem;
  EXPECT_TRUE(ReadReplay(folder / "whole.tcr", message)) << message;
  EXPECT_FALSE(ReadReplay(folder / "missing.tcr", message));
  EXPECT_EQ(message.find((folder / "missing.tcr").string() + ": "), 0u) << message;
}

}  // namespace
}  // namespace tc
