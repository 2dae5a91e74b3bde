// The replay file: what is written reads back the same, exactly, and a damaged or foreign file is
// refused at the byte where it goes wrong.
#include <gtest/gtest.h>

#include <bit>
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
  return header;
}

std::vector<ReplayEvent> SomeEvents() {
  return {
      ReplayEvent::FrameOf(1.0f / 60.0f),
      ReplayEvent::FrameOf(1.0f / 60.0f),
      // A mouse on whole pixels, a finger on a fraction of one, the bot anywhere.
      ReplayEvent::PressAt(Vec2(200, 400)),
      ReplayEvent::MoveTo(Vec2(212.25f, 380.5f)),
      ReplayEvent::FrameOf(0.016981f),
      ReplayEvent::MoveTo(Vec2(213.3333f, -1.0f / 3.0f)),
      ReplayEvent::FrameOf(0.016981f),
      ReplayEvent::Paused(PauseRequest::Away),
      ReplayEvent::Resized(Screen{844, 390}),
      ReplayEvent::FrameOf(0.1f),
      ReplayEvent::Release(),
      ReplayEvent::Paused(PauseRequest::Toggle),
      ReplayEvent::FrameOf(0.0f),
  };
}

std::string Encode(const ReplayHeader& header, const std::vector<ReplayEvent>& events) {
  ReplayWriter writer(header);
  for (const ReplayEvent& event : events) writer.Add(event);
  return writer.Bytes();
}

// The events as the reader gives them: runs of equal frames are one event with a count.
std::vector<ReplayEvent> Merged(const std::vector<ReplayEvent>& events) {
  std::vector<ReplayEvent> merged;
  for (const ReplayEvent& event : events) {
    bool sameFrame = !merged.empty() && event.kind == Kind::Frame && merged.back().kind == Kind::Frame &&
                     merged.back().seconds == event.seconds;
    if (sameFrame) {
      merged.back().frames += event.frames;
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
  std::vector<ReplayEvent> expected = Merged(events);
  ASSERT_EQ(replay->events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(replay->events[i], expected[i]);
  }
  EXPECT_EQ(replay->Frames(), 6);
}

TEST(ReplayFile, AMinuteOfSteadyFramesIsAFewBytes) {
  ReplayWriter writer(SomeHeader());
  for (int i = 0; i < 3600; ++i) writer.Add(ReplayEvent::FrameOf(1.0f / 60.0f));
  std::string bytes = writer.Bytes();
  EXPECT_LT(bytes.size(), 80u);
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
  unknownRecord[body] = 99;
  std::string trailing = good + "x";
  std::string hugeScreen = good;
  // The screen width (390: two bytes) follows the version, seed and scene.
  std::string header = good.substr(0, body);
  size_t widthAt = header.find("ThreeRooms") + 10;
  hugeScreen[widthAt] = static_cast<char>(0xff), hugeScreen[widthAt + 1] = static_cast<char>(0xff);
  hugeScreen.insert(widthAt + 2, "\x7f");
  std::string badStep = Encode(SomeHeader(), {ReplayEvent::FrameOf(5.0f)});
  const Case cases[] = {
      {"foreign", "PK\x03\x04 a zip file", 0, "not a replay file"},
      {"wrong format", wrongFormat, 4, "replay format 7"},
      {"unknown record", unknownRecord, body, "unknown record"},
      {"bytes after the end", trailing, good.size(), "after the end mark"},
      {"a screen far too large", hugeScreen, widthAt, "screen width"},
      {"a step of five seconds", badStep, body, "frame step"},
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
