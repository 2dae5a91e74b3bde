// A run's input as a file: what it started from (build, seed, scene, screen, stored values and the
// engine's moment: clocks, random sequence, pointer) and, frame by frame, what went into the
// engine's input and how long each frame was. Played back through the same input, it gives the
// same run — of a whole launch, or of one level cut from the middle of one.
//
// The file is binary and small: a header, then records of one byte and little-endian base-128
// numbers. The input reads the pointer on whole pixels, so positions are stored as the step in
// pixels from the last one; a window's frames are whole milliseconds, stored as the change from
// the frame before. Most frames of play are one byte: a frame whose step changed by up to 2 ms
// and whose finger moved by up to 3 pixels each way. Frames with nothing in them are a count, and
// a fixed step is written once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace tc {

struct ReplayHeader {
  std::string version;
  std::uint64_t seed = 1;
  std::string scene;
  Screen screen;
  // The store's values when the recording began: the level, money and skins it played with.
  std::map<std::string, std::int32_t, std::less<>> stored;
  // The engine as the recording found it: a fresh one for a whole run, mid-run for a level.
  EngineMoment start;
};

// One thing the run did between frames, or one frame.
struct ReplayEvent {
  enum class Kind : std::uint8_t { Press, Move, Release, Pause, Screen, Frame };
  Kind kind = Kind::Frame;
  Vec2 position{0};         // Press, Move: on whole pixels
  PauseRequest pause{};     // Pause
  Screen screen;            // Screen
  float seconds = 0;        // Frame: its real time step
  std::int64_t frames = 1;  // Frame: how many frames of that step in a row

  static ReplayEvent PressAt(Vec2 position);
  static ReplayEvent MoveTo(Vec2 position);
  static ReplayEvent Release();
  static ReplayEvent Paused(PauseRequest request);
  static ReplayEvent Resized(Screen screen);
  static ReplayEvent FrameOf(float seconds, std::int64_t frames = 1);
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayEvent> events;
  std::int64_t Frames() const;
};

struct ReplayError {
  std::size_t offset = 0;
  std::string what;
};

// Files larger than this are refused: an hour of a person's play is well under a megabyte.
constexpr std::size_t kLargestReplay = 64u << 20;

// Decodes a whole file's bytes; every fault (a wrong magic or format, a value out of range, a file
// cut short) is one error at the byte where it was found.
std::optional<Replay> DecodeReplay(std::string_view bytes, ReplayError& error);
// Reads FILE; `message` then says "FILE: byte N: what" (or why it cannot be read).
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& message);

// Builds the file as the run goes: header first, then each event as it happens. Positions are
// taken on whole pixels, as the input takes them.
class ReplayWriter {
 public:
  explicit ReplayWriter(const ReplayHeader& header);
  void Add(const ReplayEvent& event);
  // The whole file so far, closed with its end mark (the writer may go on afterwards).
  std::string Bytes() const;

 private:
  struct Pixel {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Pixel&) const = default;
  };

  void AddFrame(float seconds);
  void FlushFrames();
  void FlushMove();
  void PutStep(float seconds);
  void PutStepOf(Pixel position);

  std::string _bytes;
  std::optional<float> _step;
  // The step in whole milliseconds, while it is one.
  std::optional<std::int64_t> _stepMilliseconds;
  // Where the input will see the pointer, by what is written so far.
  Pixel _pointer;
  std::optional<Pixel> _pendingMove;
  // Frames at the current step with nothing before them, not yet written.
  std::int64_t _pendingFrames = 0;
  Screen _screen;
};

// Writes the bytes to FILE through a temporary beside it, so a file of that name is whole or old.
bool WriteReplayFile(const std::filesystem::path& file, const std::string& bytes, std::string& problem);

}  // namespace tc
