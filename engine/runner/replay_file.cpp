#include "engine/runner/replay_file.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>

#include "engine/platform/bounded_file.h"

namespace tc {

namespace {

constexpr std::string_view kMagic = "TCRP";
constexpr std::uint8_t kFormat = 1;

// Record codes. Frames come as a count at the current step, which a Step record sets.
enum Code : std::uint8_t {
  kEnd = 0,
  kFrames = 1,
  kStepMicroseconds = 2,
  kStepRaw = 3,
  kPressQuarter = 4,
  kPressRaw = 5,
  kMoveQuarter = 6,
  kMoveRaw = 7,
  kRelease = 8,
  kPause = 9,
  kScreen = 10,
};

constexpr std::size_t kLongestText = 4096;
constexpr std::size_t kMostStored = 256;
constexpr int kLargestSide = 1 << 15;
// A frame longer than a second is never played: the app clamps its real frames far below that.
constexpr float kLongestStep = 1.0f;
// Quarter-pixel positions are exact in a float up to this many quarters.
constexpr std::int64_t kLargestQuarters = 1 << 22;
// Sixty frames a second for a week; more is no run of this game.
constexpr std::int64_t kMostFrames = 60ll * 3600 * 24 * 7;

void PutNumber(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void PutSigned(std::string& out, std::int64_t value) {
  PutNumber(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out.append(text);
}

void PutFloat(std::string& out, float value) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bits >> (8 * i) & 0xff));
}

// The position in whole quarter pixels, when it is exactly that.
std::optional<std::int64_t> Quarters(float value) {
  float scaled = value * 4;
  if (!std::isfinite(scaled) || std::abs(scaled) >= kLargestQuarters || scaled != std::floor(scaled))
    return std::nullopt;
  return static_cast<std::int64_t>(scaled);
}

// Reads the bytes front to back; the first fault stops it and is kept with its offset.
class Cursor {
 public:
  Cursor(std::string_view bytes, ReplayError& error) : _bytes(bytes), _error(error) {}

  bool Failed() const { return _failed; }
  bool AtEnd() const { return _at >= _bytes.size(); }
  std::size_t Offset() const { return _at; }

  bool Fail(std::size_t offset, std::string what) {
    if (_failed) return false;
    _failed = true;
    _error = ReplayError{offset, std::move(what)};
    return false;
  }

  std::optional<std::uint8_t> Byte(std::string_view what) {
    if (_failed) return std::nullopt;
    if (AtEnd()) {
      Fail(_at, "the file ends inside " + std::string(what) + " (cut short?)");
      return std::nullopt;
    }
    return static_cast<std::uint8_t>(_bytes[_at++]);
  }

  std::optional<std::uint64_t> Number(std::string_view what, std::uint64_t most) {
    std::size_t start = _at;
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      std::optional<std::uint8_t> byte = Byte(what);
      if (!byte) return std::nullopt;
      value |= static_cast<std::uint64_t>(*byte & 0x7f) << shift;
      if (!(*byte & 0x80)) {
        if (value > most) {
          Fail(start, std::string(what) + " is " + std::to_string(value) + ", more than " + std::to_string(most));
          return std::nullopt;
        }
        return value;
      }
    }
    Fail(start, std::string(what) + " is not a number (too many bytes)");
    return std::nullopt;
  }

  std::optional<std::int64_t> Signed(std::string_view what, std::int64_t least, std::int64_t most) {
    std::size_t start = _at;
    std::optional<std::uint64_t> raw = Number(what, UINT64_MAX);
    if (!raw) return std::nullopt;
    auto value = static_cast<std::int64_t>(*raw >> 1) ^ -static_cast<std::int64_t>(*raw & 1);
    if (value < least || value > most) {
      Fail(start, std::string(what) + " is " + std::to_string(value) + ", outside " + std::to_string(least) + " to " +
                      std::to_string(most));
      return std::nullopt;
    }
    return value;
  }

  std::optional<std::string> Text(std::string_view what, std::size_t longest) {
    std::optional<std::uint64_t> size = Number(what, longest);
    if (!size) return std::nullopt;
    if (_bytes.size() - _at < *size) {
      Fail(_at, "the file ends inside " + std::string(what) + " (cut short?)");
      return std::nullopt;
    }
    std::string text(_bytes.substr(_at, *size));
    _at += *size;
    return text;
  }

  std::optional<float> Float(std::string_view what) {
    std::size_t start = _at;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      std::optional<std::uint8_t> byte = Byte(what);
      if (!byte) return std::nullopt;
      bits |= static_cast<std::uint32_t>(*byte) << (8 * i);
    }
    auto value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
      Fail(start, std::string(what) + " is not a finite number");
      return std::nullopt;
    }
    return value;
  }

 private:
  std::string_view _bytes;
  ReplayError& _error;
  std::size_t _at = 0;
  bool _failed = false;
};

std::optional<Screen> ReadScreen(Cursor& in) {
  auto width = in.Number("the screen width", kLargestSide);
  auto height = in.Number("the screen height", kLargestSide);
  if (!width || !height) return std::nullopt;
  return Screen{static_cast<int>(*width), static_cast<int>(*height)};
}

bool ReadHeader(Cursor& in, ReplayHeader& header) {
  for (char expected : kMagic) {
    std::optional<std::uint8_t> byte = in.Byte("the file's mark");
    if (!byte) return false;
    if (*byte != static_cast<std::uint8_t>(expected)) return in.Fail(0, "not a replay file (no replay mark)");
  }
  std::size_t formatAt = in.Offset();
  std::optional<std::uint8_t> format = in.Byte("the format number");
  if (!format) return false;
  if (*format != kFormat)
    return in.Fail(formatAt,
                   "replay format " + std::to_string(*format) + ", this build reads format " + std::to_string(kFormat));
  auto version = in.Text("the version", 64);
  auto seed = in.Number("the seed", UINT64_MAX);
  auto scene = in.Text("the scene name", kLongestText);
  auto screen = ReadScreen(in);
  auto count = in.Number("the number of stored values", kMostStored);
  if (!version || !seed || !scene || !screen || !count) return false;
  header.version = *version;
  header.seed = *seed;
  header.scene = *scene;
  header.screen = *screen;
  for (std::uint64_t i = 0; i < *count; ++i) {
    auto key = in.Text("a stored key", 64);
    auto value = in.Signed("a stored value", INT32_MIN, INT32_MAX);
    if (!key || !value) return false;
    header.stored[*key] = static_cast<std::int32_t>(*value);
  }
  return true;
}

std::optional<float> CheckedStep(Cursor& in, std::size_t at, std::optional<float> step) {
  if (step && (*step < 0 || *step > kLongestStep)) {
    in.Fail(at, "a frame step of " + std::to_string(*step) + " s, outside 0 to 1 s");
    return std::nullopt;
  }
  return step;
}

struct BodyState {
  std::optional<float> step;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t frames = 0;
};

std::optional<Vec2> ReadQuarterPosition(Cursor& in, BodyState& state) {
  auto dx = in.Signed("a pointer step", -2 * kLargestQuarters, 2 * kLargestQuarters);
  auto dy = in.Signed("a pointer step", -2 * kLargestQuarters, 2 * kLargestQuarters);
  if (!dx || !dy) return std::nullopt;
  state.x += *dx;
  state.y += *dy;
  if (std::abs(state.x) >= kLargestQuarters || std::abs(state.y) >= kLargestQuarters) {
    in.Fail(in.Offset(), "a pointer position far off any screen");
    return std::nullopt;
  }
  return Vec2(static_cast<float>(state.x) / 4, static_cast<float>(state.y) / 4);
}

std::optional<Vec2> ReadRawPosition(Cursor& in) {
  auto x = in.Float("a pointer position");
  auto y = in.Float("a pointer position");
  if (!x || !y) return std::nullopt;
  return Vec2(*x, *y);
}

// One record into `replay`; false at the end mark or a fault.
bool ReadRecord(Cursor& in, BodyState& state, Replay& replay) {
  std::size_t at = in.Offset();
  std::optional<std::uint8_t> code = in.Byte("a record (the end mark is missing)");
  if (!code) return false;
  ReplayEvent event;
  switch (*code) {
    case kEnd:
      return false;
    case kFrames: {
      if (!state.step) return in.Fail(at, "frames before any frame step");
      auto count = in.Number("a frame count", kMostFrames);
      if (!count) return false;
      if (*count == 0 || state.frames + static_cast<std::int64_t>(*count) > kMostFrames)
        return in.Fail(at, "a frame count of " + std::to_string(*count));
      state.frames += static_cast<std::int64_t>(*count);
      event.kind = ReplayEvent::Kind::Frame;
      event.seconds = *state.step;
      event.frames = static_cast<std::int64_t>(*count);
      break;
    }
    case kStepMicroseconds: {
      auto micros = in.Number("a frame step", 1'000'000);
      if (!micros) return false;
      state.step = static_cast<float>(static_cast<double>(*micros) / 1e6);
      return true;
    }
    case kStepRaw:
      state.step = CheckedStep(in, at, in.Float("a frame step"));
      return state.step.has_value();
    case kPressQuarter:
    case kMoveQuarter:
    case kPressRaw:
    case kMoveRaw: {
      bool quarter = *code == kPressQuarter || *code == kMoveQuarter;
      std::optional<Vec2> position = quarter ? ReadQuarterPosition(in, state) : ReadRawPosition(in);
      if (!position) return false;
      event.kind = *code == kPressQuarter || *code == kPressRaw ? ReplayEvent::Kind::Press : ReplayEvent::Kind::Move;
      event.position = *position;
      break;
    }
    case kRelease:
      event.kind = ReplayEvent::Kind::Release;
      break;
    case kPause: {
      auto request = in.Number("a pause request", static_cast<std::uint64_t>(PauseRequest::Away));
      if (!request) return false;
      event.kind = ReplayEvent::Kind::Pause;
      event.pause = static_cast<PauseRequest>(*request);
      break;
    }
    case kScreen: {
      auto screen = ReadScreen(in);
      if (!screen) return false;
      event.kind = ReplayEvent::Kind::Screen;
      event.screen = *screen;
      break;
    }
    default:
      return in.Fail(at, "an unknown record (code " + std::to_string(*code) + ")");
  }
  replay.events.push_back(event);
  return true;
}

}  // namespace

ReplayEvent ReplayEvent::PressAt(Vec2 position) {
  ReplayEvent event;
  event.kind = Kind::Press;
  event.position = position;
  return event;
}

ReplayEvent ReplayEvent::MoveTo(Vec2 position) {
  ReplayEvent event = PressAt(position);
  event.kind = Kind::Move;
  return event;
}

ReplayEvent ReplayEvent::Release() {
  ReplayEvent event;
  event.kind = Kind::Release;
  return event;
}

ReplayEvent ReplayEvent::Paused(PauseRequest request) {
  ReplayEvent event;
  event.kind = Kind::Pause;
  event.pause = request;
  return event;
}

ReplayEvent ReplayEvent::Resized(Screen screen) {
  ReplayEvent event;
  event.kind = Kind::Screen;
  event.screen = screen;
  return event;
}

ReplayEvent ReplayEvent::FrameOf(float seconds, std::int64_t frames) {
  ReplayEvent event;
  event.kind = Kind::Frame;
  event.seconds = seconds;
  event.frames = frames;
  return event;
}

std::int64_t Replay::Frames() const {
  std::int64_t frames = 0;
  for (const ReplayEvent& event : events)
    if (event.kind == ReplayEvent::Kind::Frame) frames += event.frames;
  return frames;
}

std::optional<Replay> DecodeReplay(std::string_view bytes, ReplayError& error) {
  Cursor in(bytes, error);
  Replay replay;
  if (!ReadHeader(in, replay.header)) return std::nullopt;
  BodyState state;
  while (ReadRecord(in, state, replay)) {
  }
  if (in.Failed()) return std::nullopt;
  if (!in.AtEnd()) {
    in.Fail(in.Offset(), "bytes after the end mark");
    return std::nullopt;
  }
  return replay;
}

std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& message) {
  std::string problem;
  std::optional<BoundedText> read = ReadAtMost(file, kLargestReplay, problem);
  if (!read) {
    message = file.string() + ": " + problem;
    return std::nullopt;
  }
  if (read->tooLarge) {
    message = file.string() + ": larger than " + std::to_string(kLargestReplay >> 20) + " MiB, not a replay";
    return std::nullopt;
  }
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(read->text, error);
  if (!replay) message = file.string() + ": byte " + std::to_string(error.offset) + ": " + error.what;
  return replay;
}

ReplayWriter::ReplayWriter(const ReplayHeader& header) : _screen(header.screen) {
  _bytes.append(kMagic);
  _bytes.push_back(static_cast<char>(kFormat));
  PutText(_bytes, header.version);
  PutNumber(_bytes, header.seed);
  PutText(_bytes, header.scene);
  PutNumber(_bytes, static_cast<std::uint64_t>(header.screen.width));
  PutNumber(_bytes, static_cast<std::uint64_t>(header.screen.height));
  PutNumber(_bytes, header.stored.size());
  for (const auto& [key, value] : header.stored) {
    PutText(_bytes, key);
    PutSigned(_bytes, value);
  }
}

void ReplayWriter::FlushFrames() {
  if (_pendingFrames == 0) return;
  _bytes.push_back(static_cast<char>(kFrames));
  PutNumber(_bytes, static_cast<std::uint64_t>(_pendingFrames));
  _pendingFrames = 0;
}

void ReplayWriter::PutPosition(std::uint8_t quarterCode, std::uint8_t rawCode, Vec2 position) {
  std::optional<std::int64_t> x = Quarters(position.x), y = Quarters(position.y);
  if (x && y) {
    _bytes.push_back(static_cast<char>(quarterCode));
    PutSigned(_bytes, *x - _lastX);
    PutSigned(_bytes, *y - _lastY);
    _lastX = *x;
    _lastY = *y;
    return;
  }
  _bytes.push_back(static_cast<char>(rawCode));
  PutFloat(_bytes, position.x);
  PutFloat(_bytes, position.y);
}

void ReplayWriter::Add(const ReplayEvent& event) {
  using Kind = ReplayEvent::Kind;
  if (event.kind == Kind::Frame && _step == event.seconds) {
    _pendingFrames += event.frames;
    return;
  }
  // A screen that did not change is no news.
  if (event.kind == Kind::Screen && event.screen.width == _screen.width && event.screen.height == _screen.height)
    return;
  FlushFrames();
  switch (event.kind) {
    case Kind::Frame: {
      _step = event.seconds;
      auto micros = std::llround(static_cast<double>(event.seconds) * 1e6);
      bool whole =
          micros >= 0 && micros <= 1'000'000 && static_cast<float>(static_cast<double>(micros) / 1e6) == event.seconds;
      if (whole) {
        _bytes.push_back(static_cast<char>(kStepMicroseconds));
        PutNumber(_bytes, static_cast<std::uint64_t>(micros));
      } else {
        _bytes.push_back(static_cast<char>(kStepRaw));
        PutFloat(_bytes, event.seconds);
      }
      _pendingFrames = event.frames;
      return;
    }
    case Kind::Press:
      PutPosition(kPressQuarter, kPressRaw, event.position);
      return;
    case Kind::Move:
      PutPosition(kMoveQuarter, kMoveRaw, event.position);
      return;
    case Kind::Release:
      _bytes.push_back(static_cast<char>(kRelease));
      return;
    case Kind::Pause:
      _bytes.push_back(static_cast<char>(kPause));
      PutNumber(_bytes, static_cast<std::uint64_t>(event.pause));
      return;
    case Kind::Screen:
      _screen = event.screen;
      _bytes.push_back(static_cast<char>(kScreen));
      PutNumber(_bytes, static_cast<std::uint64_t>(event.screen.width));
      PutNumber(_bytes, static_cast<std::uint64_t>(event.screen.height));
      return;
  }
}

std::string ReplayWriter::Bytes() const {
  std::string bytes = _bytes;
  if (_pendingFrames > 0) {
    bytes.push_back(static_cast<char>(kFrames));
    PutNumber(bytes, static_cast<std::uint64_t>(_pendingFrames));
  }
  bytes.push_back(static_cast<char>(kEnd));
  return bytes;
}

bool WriteReplayFile(const std::filesystem::path& file, const std::string& bytes, std::string& problem) {
  std::filesystem::path temporary = file;
  temporary += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      problem = "cannot write " + file.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    problem = "cannot write " + file.string() + " (" + error.message() + ")";
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace tc
