/*
 * Turns a recorded run into a compact byte string and back. ReplayWriter takes events one at a
 * time and holds back runs of equal frames and the latest move, so that a frame can cost one byte
 * or less; Bytes flushes them and adds the end mark. DecodeReplay reads the header, then record
 * after record through a Cursor, while BodyState carries the frame step and pointer that later
 * records build on. Writer and reader must update that step and pointer alike and agree on field
 * order and codes, or later records decode wrongly.
 */
#include "engine/runner/replay_file.h"

#include <bit>
#include <cmath>

#include "engine/platform/bounded_file.h"
#include "engine/platform/file_replace.h"

namespace tc {

namespace {

constexpr std::string_view kMagic = "TCRP";
// Format 1 kept every position and window step as it came, at several bytes a frame.
constexpr std::uint8_t kFormat = 2;

// Record codes. Each step record and each compact frame is one frame; Frames adds a count of
// frames at the current step with no input before them.
enum Code : std::uint8_t {
  // These numbers stand in the file itself, so renumbering one breaks existing files unless
  // kFormat changes too.
  kEnd = 0,
  kFrames = 1,
  kStepMilliseconds = 2,
  kStepRaw = 3,
  kStepChange = 4,
  kPress = 5,
  kMove = 6,
  kRelease = 7,
  kPause = 8,
  kScreen = 9,
  // From here to 255: one frame, its step changed by up to kCompactChange ms, after a move of up
  // to kCompactReach pixels each way (none when both are 0).
  kFirstCompact = 11,
};
constexpr int kCompactChange = 2;
constexpr int kCompactReach = 3;
constexpr int kCompactMoves = (2 * kCompactReach + 1) * (2 * kCompactReach + 1);
// Five step changes times 49 moves make 245 codes, which from 11 fill the byte exactly up to 255.
// A wider reach or change has no room left.
static_assert(kFirstCompact + (2 * kCompactChange + 1) * kCompactMoves == 256);

constexpr std::size_t kLongestText = 4096;
constexpr std::size_t kMostStored = 256;
constexpr int kLargestSide = 1 << 15;
// A frame longer than a second is never played: the app clamps its real frames far below that.
constexpr float kLongestStep = 1.0f;
constexpr std::int64_t kMillisecondsInAStep = 1000;
constexpr auto kFarthestPixel = static_cast<std::int64_t>(kFarthestPointer);
// Sixty frames a second for a week; more is no run of this game.
constexpr std::int64_t kMostFrames = 60ll * 3600 * 24 * 7;
constexpr float kFastestTimeScale = 100;

// Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Zero still takes one byte, from the push after the loop.
void PutNumber(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit so that small numbers of either sign stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast would make -1 take ten bytes.
void PutSigned(std::string& out, std::int64_t value) {
  PutNumber(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out.append(text);
}

// Shifting puts the lowest byte first whatever the machine's byte order; Cursor::Bits joins them
// the same way.
void PutBits(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(bits >> (8 * i) & 0xff));
}

void PutFloat(std::string& out, float value) { PutBits(out, std::bit_cast<std::uint32_t>(value), 4); }
void PutDouble(std::string& out, double value) { PutBits(out, std::bit_cast<std::uint64_t>(value), 8); }

void PutScreen(std::string& out, Screen screen) {
  PutNumber(out, static_cast<std::uint64_t>(screen.width));
  PutNumber(out, static_cast<std::uint64_t>(screen.height));
}

void PutPixel(std::string& out, Vec2 position) {
  Vec2 pixel = OnWholePixels(position);
  PutSigned(out, static_cast<std::int64_t>(pixel.x));
  PutSigned(out, static_cast<std::int64_t>(pixel.y));
}

// ReadMoment takes these fields in the same order and widths. They carry no tags, so a field added
// or moved here must be added or moved there too, under a new kFormat.
void PutMoment(std::string& out, const EngineMoment& moment) {
  const Time& time = moment.time;
  PutDouble(out, time.time);
  PutFloat(out, time.deltaTime);
  PutFloat(out, time.timeScale);
  PutFloat(out, time.fixedDeltaTime);
  PutDouble(out, time.unscaledTime);
  PutFloat(out, time.unscaledDeltaTime);
  PutNumber(out, static_cast<std::uint64_t>(time.frameCount));
  PutDouble(out, moment.physicsBacklog);
  out.push_back(static_cast<char>(moment.paused ? 1 : 0));
  for (std::uint64_t word : moment.random) PutBits(out, word, 8);
  out.push_back(static_cast<char>(moment.pointer.held ? 1 : 0));
  PutPixel(out, moment.pointer.position);
  PutPixel(out, moment.pointer.pending);
}

// WholeMilliseconds and the reader both convert through here, so a step stored in milliseconds
// comes back as the identical float.
float SecondsOf(std::int64_t milliseconds) { return static_cast<float>(static_cast<double>(milliseconds) / 1000.0); }

// The step in whole milliseconds, when it is exactly that (a window's frames are).
std::optional<std::int64_t> WholeMilliseconds(float seconds) {
  // Written as a negated range so that NaN, which fails both comparisons, is turned away too.
  if (!(seconds >= 0 && seconds <= kLongestStep)) return std::nullopt;
  std::int64_t milliseconds = std::llround(static_cast<double>(seconds) * 1000.0);
  // Converting back must give the same float, or playback would run at a slightly different step.
  // 0.016f is 16 ms; 1/60 rounds to 17 ms, which is 0.017, so it has no whole form.
  if (SecondsOf(milliseconds) != seconds) return std::nullopt;
  return milliseconds;
}

// Packs the step change, dx and dy as digits of one number, each shifted to start at 0. A change
// of 1 with a move of -1, 2 gives 11 + 3 * 49 + 2 * 7 + 5 = 177. The caller must check the ranges
// first, as the cast would wrap silently.
std::uint8_t CompactCode(std::int64_t stepChange, std::int64_t dx, std::int64_t dy) {
  auto side = 2 * kCompactReach + 1;
  auto move = (dx + kCompactReach) * side + (dy + kCompactReach);
  return static_cast<std::uint8_t>(kFirstCompact + (stepChange + kCompactChange) * kCompactMoves + move);
}

bool FitsCompact(std::int64_t dx, std::int64_t dy) {
  return std::abs(dx) <= kCompactReach && std::abs(dy) <= kCompactReach;
}

// Reads the bytes front to back; the first fault stops it and is kept with its offset.
class Cursor {
 public:
  Cursor(std::string_view bytes, ReplayError& error) : _bytes(bytes), _error(error) {}

  bool Failed() const { return _failed; }
  bool AtEnd() const { return _at >= _bytes.size(); }
  std::size_t Offset() const { return _at; }

  // Keeps the first fault, since later ones may merely follow from it, and returns false so that
  // callers can report and leave in one statement.
  bool Fail(std::size_t offset, std::string what) {
    if (_failed) return false;
    _failed = true;
    _error = ReplayError{offset, std::move(what)};
    return false;
  }

  // After a fault this gives nothing and does not advance. Callers can therefore read several
  // fields in a row and test them together, and the error still names the first that broke.
  std::optional<std::uint8_t> Byte(std::string_view what) {
    if (_failed) return std::nullopt;
    if (AtEnd()) {
      Fail(_at, "the file ends inside " + std::string(what) + " (cut short?)");
      return std::nullopt;
    }
    return static_cast<std::uint8_t>(_bytes[_at++]);
  }

  std::optional<bool> Flag(std::string_view what) {
    std::size_t start = _at;
    std::optional<std::uint8_t> byte = Byte(what);
    if (!byte) return std::nullopt;
    if (*byte > 1) {
      Fail(start, std::string(what) + " is " + std::to_string(*byte) + ", not 0 or 1");
      return std::nullopt;
    }
    return *byte == 1;
  }

  // Undoes PutNumber: 0xAC 0x02 gives 44 + (2 << 7) = 300. The limit is inclusive, and a number
  // over it is reported at its first byte, not where reading stopped.
  std::optional<std::uint64_t> Number(std::string_view what, std::uint64_t most) {
    std::size_t start = _at;
    std::uint64_t value = 0;
    // Shifts 0 to 63 allow ten bytes, enough for 64 bits at seven a byte. One more would shift by
    // 70, which C++ leaves undefined.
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
    // The low bit becomes a mask of all zeros or all ones, so 3 gives 1 ^ -1 = -2, the reverse of
    // PutSigned.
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
    // Tested first because substr would quietly return a shorter text at the end of the bytes.
    if (_bytes.size() - _at < *size) {
      Fail(_at, "the file ends inside " + std::string(what) + " (cut short?)");
      return std::nullopt;
    }
    std::string text(_bytes.substr(_at, *size));
    _at += *size;
    return text;
  }

  std::optional<std::uint64_t> Bits(std::string_view what, int bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) {
      std::optional<std::uint8_t> byte = Byte(what);
      if (!byte) return std::nullopt;
      bits |= static_cast<std::uint64_t>(*byte) << (8 * i);
    }
    return bits;
  }

  // A float or double from least to most.
  template <class Real>
  std::optional<Real> Finite(std::string_view what, Real least, Real most) {
    std::size_t start = _at;
    using Word = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
    std::optional<std::uint64_t> bits = Bits(what, sizeof(Real));
    if (!bits) return std::nullopt;
    auto value = std::bit_cast<Real>(static_cast<Word>(*bits));
    // NaN needs the isfinite test: it slips through both range checks, as its comparisons are
    // false.
    if (!std::isfinite(value) || value < least || value > most) {
      Fail(start, std::string(what) + " is " + std::to_string(value) + ", outside " + std::to_string(least) + " to " +
                      std::to_string(most));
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

std::optional<Vec2> ReadPixel(Cursor& in, std::string_view what) {
  auto x = in.Signed(what, -kFarthestPixel, kFarthestPixel);
  auto y = in.Signed(what, -kFarthestPixel, kFarthestPixel);
  if (!x || !y) return std::nullopt;
  return Vec2(static_cast<float>(*x), static_cast<float>(*y));
}

bool ReadMoment(Cursor& in, EngineMoment& moment) {
  constexpr double kLongest = 1e12;
  auto time = in.Finite<double>("the game time", 0, kLongest);
  // Game time can run faster than real time, so the limit is the longest step times the fastest
  // scale, 100 s.
  auto deltaTime = in.Finite<float>("the frame time", 0, kLongestStep * kFastestTimeScale);
  auto timeScale = in.Finite<float>("the time scale", 0, kFastestTimeScale);
  auto fixedDeltaTime = in.Finite<float>("the physics step", 0, kLongestStep);
  auto unscaledTime = in.Finite<double>("the real time", 0, kLongest);
  auto unscaledDeltaTime = in.Finite<float>("the real frame time", 0, kLongestStep);
  auto frameCount = in.Number("the frame count", kMostFrames);
  auto backlog = in.Finite<double>("the physics backlog", 0, kLongestStep);
  auto paused = in.Flag("the pause");
  // Time, backlog and pause are stored only once the whole group has been read, so a fault up to
  // here leaves the moment untouched.
  if (!time || !deltaTime || !timeScale || !fixedDeltaTime || !unscaledTime || !unscaledDeltaTime || !frameCount ||
      !backlog || !paused)
    return false;
  moment.time = Time{*time,
                     *deltaTime,
                     *timeScale,
                     *fixedDeltaTime,
                     *unscaledTime,
                     *unscaledDeltaTime,
                     static_cast<std::int64_t>(*frameCount)};
  moment.physicsBacklog = *backlog;
  moment.paused = *paused;
  std::size_t randomAt = in.Offset();
  for (std::uint64_t& word : moment.random) {
    auto bits = in.Bits("the random state", 8);
    if (!bits) return false;
    word = *bits;
  }
  if (moment.random == Random::State{}) return in.Fail(randomAt, "a random state of all zeros");
  auto held = in.Flag("the pointer's hold");
  auto position = ReadPixel(in, "the pointer position");
  auto pending = ReadPixel(in, "the pointer position");
  if (!held || !position || !pending) return false;
  moment.pointer = PointerState{*held, *position, *pending};
  return true;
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
  // Checked before anything further is read, since the layout of the rest depends on the format.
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
    // A key that comes twice keeps its later value.
    header.stored[*key] = static_cast<std::int32_t>(*value);
  }
  return ReadMoment(in, header.start);
}

// What the records so far have established and the next one builds on: the step, the pointer in
// whole pixels, and the frame total held against kMostFrames. The step is empty until a record
// sets it, and frames before that are refused.
struct BodyState {
  std::optional<float> step;
  // The step in whole milliseconds; empty while it is not one.
  std::optional<std::int64_t> stepMilliseconds;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t frames = 0;
};

// The pointer `dx`, `dy` pixels on from where it was, if that stays within reach.
std::optional<Vec2> Stepped(Cursor& in, std::size_t at, BodyState& state, std::int64_t dx, std::int64_t dy) {
  std::int64_t x = state.x + dx, y = state.y + dy;
  if (std::abs(x) > kFarthestPixel || std::abs(y) > kFarthestPixel) {
    in.Fail(at, "a pointer position far off any screen");
    return std::nullopt;
  }
  state.x = x;
  state.y = y;
  return Vec2(static_cast<float>(x), static_cast<float>(y));
}

std::optional<Vec2> ReadStepped(Cursor& in, std::size_t at, BodyState& state) {
  // The longest step runs from one extreme to the opposite one, hence twice the farthest pixel;
  // Stepped then checks where it lands.
  auto dx = in.Signed("a pointer step", -2 * kFarthestPixel, 2 * kFarthestPixel);
  auto dy = in.Signed("a pointer step", -2 * kFarthestPixel, 2 * kFarthestPixel);
  if (!dx || !dy) return std::nullopt;
  return Stepped(in, at, state, *dx, *dy);
}

// Frames at the current step; a run of them right after the step's own frame joins it.
bool AddFrames(Cursor& in, std::size_t at, BodyState& state, Replay& replay, std::int64_t count) {
  if (state.frames + count > kMostFrames) return in.Fail(at, "more than a week of frames");
  state.frames += count;
  // A 16 ms step record followed by a count of 9 becomes one event of 10 frames, while a pointer
  // event in between starts a new one. Callers must have set the step, which is read here
  // unchecked.
  bool joins = !replay.events.empty() && replay.events.back().kind == ReplayEvent::Kind::Frame &&
               replay.events.back().seconds == *state.step;
  if (joins) {
    replay.events.back().frames += count;
  } else {
    replay.events.push_back(ReplayEvent::FrameOf(*state.step, count));
  }
  return true;
}

// A frame whose step is the last one's changed by `change` milliseconds.
bool AddChangedFrame(Cursor& in, std::size_t at, BodyState& state, Replay& replay, std::int64_t change) {
  if (!state.step) return in.Fail(at, "a frame before any frame step");
  // A change of 0 only repeats the step, so it is allowed after a raw step as well. Another change
  // needs a millisecond value to count from.
  if (change != 0 && !state.stepMilliseconds) return in.Fail(at, "a change of a frame step in no whole milliseconds");
  if (change != 0) {
    std::int64_t milliseconds = *state.stepMilliseconds + change;
    if (milliseconds < 0 || milliseconds > kMillisecondsInAStep) return in.Fail(at, "a frame step outside 0 to 1 s");
    state.stepMilliseconds = milliseconds;
    state.step = SecondsOf(milliseconds);
  }
  return AddFrames(in, at, state, replay, 1);
}

// Takes the code apart in the reverse of CompactCode: 177 gives index 166, so the change is 166 /
// 49 - 2 = 1, the move 166 % 49 = 19, dx 19 / 7 - 3 = -1 and dy 19 % 7 - 3 = 2.
bool ReadCompactFrame(Cursor& in, std::size_t at, std::uint8_t code, BodyState& state, Replay& replay) {
  int index = code - kFirstCompact;
  int change = index / kCompactMoves - kCompactChange;
  int move = index % kCompactMoves;
  int side = 2 * kCompactReach + 1;
  int dx = move / side - kCompactReach, dy = move % side - kCompactReach;
  // The move goes in ahead of its frame, in the order they were recorded; a still pointer makes no
  // event.
  if (dx != 0 || dy != 0) {
    std::optional<Vec2> position = Stepped(in, at, state, dx, dy);
    if (!position) return false;
    replay.events.push_back(ReplayEvent::MoveTo(*position));
  }
  return AddChangedFrame(in, at, state, replay, change);
}

bool ReadStepRecord(Cursor& in, std::size_t at, std::uint8_t code, BodyState& state, Replay& replay) {
  if (code == kStepChange) {
    auto change = in.Signed("a frame step's change", -kMillisecondsInAStep, kMillisecondsInAStep);
    return change && AddChangedFrame(in, at, state, replay, *change);
  }
  if (code == kStepMilliseconds) {
    auto milliseconds = in.Number("a frame step", kMillisecondsInAStep);
    if (!milliseconds) return false;
    state.stepMilliseconds = static_cast<std::int64_t>(*milliseconds);
    state.step = SecondsOf(*state.stepMilliseconds);
  } else {
    auto step = in.Finite<float>("a frame step", 0, kLongestStep);
    if (!step) return false;
    state.step = *step;
    // Cleared so that a later change is refused rather than counted from a step no longer in
    // force.
    state.stepMilliseconds.reset();
  }
  return AddFrames(in, at, state, replay, 1);
}

// One record into `replay`; false at the end mark or a fault.
bool ReadRecord(Cursor& in, BodyState& state, Replay& replay) {
  std::size_t at = in.Offset();
  std::optional<std::uint8_t> code = in.Byte("a record (the end mark is missing)");
  if (!code) return false;
  // Compact codes have no case in the switch, so they are taken out first. What then matches no
  // case, such as 10, is an unknown record.
  if (*code >= kFirstCompact) return ReadCompactFrame(in, at, *code, state, replay);
  switch (*code) {
    case kEnd:
      return false;
    case kFrames: {
      if (!state.step) return in.Fail(at, "frames before any frame step");
      auto count = in.Number("a frame count", kMostFrames);
      if (!count) return false;
      if (*count == 0) return in.Fail(at, "a frame count of 0");
      return AddFrames(in, at, state, replay, static_cast<std::int64_t>(*count));
    }
    case kStepMilliseconds:
    case kStepRaw:
    case kStepChange:
      return ReadStepRecord(in, at, *code, state, replay);
    case kPress:
    case kMove: {
      std::optional<Vec2> position = ReadStepped(in, at, state);
      if (!position) return false;
      replay.events.push_back(*code == kPress ? ReplayEvent::PressAt(*position) : ReplayEvent::MoveTo(*position));
      return true;
    }
    case kRelease:
      replay.events.push_back(ReplayEvent::Release());
      return true;
    case kPause: {
      // The limit keeps the number at or below Away before it is cast to the enum.
      auto request = in.Number("a pause request", static_cast<std::uint64_t>(PauseRequest::Away));
      if (!request) return false;
      replay.events.push_back(ReplayEvent::Paused(static_cast<PauseRequest>(*request)));
      return true;
    }
    case kScreen: {
      auto screen = ReadScreen(in);
      if (!screen) return false;
      replay.events.push_back(ReplayEvent::Resized(*screen));
      return true;
    }
    default:
      return in.Fail(at, "an unknown record (code " + std::to_string(*code) + ")");
  }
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

// One Frame event may stand for a long run, so the counts are added up rather than the events.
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
  // The first pointer step counts from the pending position, not the current one, just as the
  // ReplayWriter constructor sets its base.
  Vec2 pending = replay.header.start.pointer.pending;
  state.x = static_cast<std::int64_t>(pending.x);
  state.y = static_cast<std::int64_t>(pending.y);
  while (ReadRecord(in, state, replay)) {
  }
  // The loop ends alike for the end mark and for a fault; only the cursor tells which it was.
  if (in.Failed()) return std::nullopt;
  // The end mark must be the last byte, so a file with a stray tail is refused even though its
  // records read well.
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
  // A file over the limit is not a failed read: it comes back with a flag set and gets its own
  // message, where the shift by 20 turns bytes into MiB.
  if (read->tooLarge) {
    message = file.string() + ": larger than " + std::to_string(kLargestReplay >> 20) + " MiB, not a replay";
    return std::nullopt;
  }
  ReplayError error;
  std::optional<Replay> replay = DecodeReplay(read->text, error);
  if (!replay) message = file.string() + ": byte " + std::to_string(error.offset) + ": " + error.what;
  return replay;
}

// Writes the header in the order ReadHeader takes it. It also sets what later events are compared
// with: the screen, to drop sizes that did not change, and the pointer, from which the first step
// counts.
ReplayWriter::ReplayWriter(const ReplayHeader& header) : _screen(header.screen) {
  _bytes.append(kMagic);
  _bytes.push_back(static_cast<char>(kFormat));
  PutText(_bytes, header.version);
  PutNumber(_bytes, header.seed);
  PutText(_bytes, header.scene);
  PutScreen(_bytes, header.screen);
  PutNumber(_bytes, header.stored.size());
  for (const auto& [key, value] : header.stored) {
    PutText(_bytes, key);
    PutSigned(_bytes, value);
  }
  PutMoment(_bytes, header.start);
  Vec2 pending = OnWholePixels(header.start.pointer.pending);
  _pointer = Pixel{static_cast<std::int64_t>(pending.x), static_cast<std::int64_t>(pending.y)};
}

// Writes the held run in its shortest form. One frame is the compact code for no change and no
// move, 11 + 2 * 49 + 24 = 133; more become a count, two bytes in all for up to 127 frames.
void ReplayWriter::FlushFrames() {
  if (_pendingFrames == 0) return;
  if (_pendingFrames == 1) {
    _bytes.push_back(static_cast<char>(CompactCode(0, 0, 0)));
  } else {
    _bytes.push_back(static_cast<char>(kFrames));
    PutNumber(_bytes, static_cast<std::uint64_t>(_pendingFrames));
  }
  _pendingFrames = 0;
}

// Moves the base on to the new position, as Stepped does when reading; the two must agree for the
// steps to add up.
void ReplayWriter::PutStepOf(Pixel position) {
  PutSigned(_bytes, position.x - _pointer.x);
  PutSigned(_bytes, position.y - _pointer.y);
  _pointer = position;
}

void ReplayWriter::FlushMove() {
  if (!_pendingMove) return;
  _bytes.push_back(static_cast<char>(kMove));
  PutStepOf(*_pendingMove);
  _pendingMove.reset();
}

// Writes a change when the old and new steps are both whole milliseconds, the milliseconds
// themselves when just the new one is, and the raw float otherwise. From 16 to 20 ms it writes a
// change of 4. It must run before _stepMilliseconds is updated, as the change counts from the old
// value.
void ReplayWriter::PutStep(float seconds) {
  std::optional<std::int64_t> milliseconds = WholeMilliseconds(seconds);
  if (milliseconds && _stepMilliseconds) {
    _bytes.push_back(static_cast<char>(kStepChange));
    PutSigned(_bytes, *milliseconds - *_stepMilliseconds);
  } else if (milliseconds) {
    _bytes.push_back(static_cast<char>(kStepMilliseconds));
    PutNumber(_bytes, static_cast<std::uint64_t>(*milliseconds));
  } else {
    _bytes.push_back(static_cast<char>(kStepRaw));
    PutFloat(_bytes, seconds);
  }
}

void ReplayWriter::AddFrame(float seconds) {
  bool sameStep = _step == seconds;
  // Here the frame is only counted and costs nothing until FlushFrames. A pending move rules this
  // out, since a run stands for frames with no input before them.
  if (sameStep && !_pendingMove) {
    ++_pendingFrames;
    return;
  }
  FlushFrames();
  std::optional<std::int64_t> milliseconds = WholeMilliseconds(seconds);
  std::optional<std::int64_t> change;
  // This needs no whole milliseconds, so a repeated step of 1/60 s with a small move still fits in
  // one byte.
  if (sameStep) {
    change = 0;
  } else if (milliseconds && _stepMilliseconds && std::abs(*milliseconds - *_stepMilliseconds) <= kCompactChange) {
    change = *milliseconds - *_stepMilliseconds;
  }
  // A step record has no room for a move, so the pending one goes ahead as its own record.
  if (!change) {
    FlushMove();
    PutStep(seconds);
  } else {
    // A long move goes first, on its own; the frame is then one byte all the same.
    Pixel move = _pendingMove.value_or(_pointer);
    if (!FitsCompact(move.x - _pointer.x, move.y - _pointer.y)) FlushMove();
    // Taken again because FlushMove may have brought _pointer to the target, which leaves an
    // offset of 0, 0.
    move = _pendingMove.value_or(_pointer);
    _bytes.push_back(static_cast<char>(CompactCode(*change, move.x - _pointer.x, move.y - _pointer.y)));
    _pointer = move;
    _pendingMove.reset();
  }
  _step = seconds;
  _stepMilliseconds = milliseconds;
}

// Frames and moves are held back; other events are written at once, after any held frames. A move
// and a run are never held together: a move flushes the run, and the next frame writes the move
// out before counting more.
void ReplayWriter::Add(const ReplayEvent& event) {
  using Kind = ReplayEvent::Kind;
  if (event.kind == Kind::Frame) {
    if (event.frames <= 0) return;
    AddFrame(event.seconds);
    // The rest of a run of equal frames has nothing before it.
    _pendingFrames += event.frames - 1;
    return;
  }
  // A screen that did not change is no news.
  if (event.kind == Kind::Screen && event.screen.width == _screen.width && event.screen.height == _screen.height)
    return;
  FlushFrames();
  // Worked out for each kind, though only Move and Press use it.
  Vec2 pixel = OnWholePixels(event.position);
  Pixel position{static_cast<std::int64_t>(pixel.x), static_cast<std::int64_t>(pixel.y)};
  switch (event.kind) {
    case Kind::Move:
      // Only the last of the moves between two other events tells: the input keeps no more of them.
      _pendingMove.reset();
      // A move ending at the last written position needs no record: going from 10, 10 to 14, 10
      // and back before a frame leaves nothing pending.
      if (position != _pointer) _pendingMove = position;
      return;
    case Kind::Press:
      // A press puts the pointer where it goes down, whatever moved it before.
      _pendingMove.reset();
      _bytes.push_back(static_cast<char>(kPress));
      // The step counts from the last written position, so the dropped move does not upset it.
      PutStepOf(position);
      return;
    case Kind::Release:
      // The pointer must reach its last place before it lifts.
      FlushMove();
      _bytes.push_back(static_cast<char>(kRelease));
      return;
    case Kind::Pause:
      FlushMove();
      _bytes.push_back(static_cast<char>(kPause));
      PutNumber(_bytes, static_cast<std::uint64_t>(event.pause));
      return;
    case Kind::Screen:
      FlushMove();
      _screen = event.screen;
      _bytes.push_back(static_cast<char>(kScreen));
      PutScreen(_bytes, event.screen);
      return;
    case Kind::Frame:
      return;
  }
}

// Closes a copy, so the writer can go on recording and be asked again later. The two flushes may
// run in either order, as at most one has something to write.
std::string ReplayWriter::Bytes() const {
  ReplayWriter closed = *this;
  closed.FlushMove();
  closed.FlushFrames();
  closed._bytes.push_back(static_cast<char>(kEnd));
  // A member of a local is not moved on return by itself, so the explicit move saves a copy.
  return std::move(closed._bytes);
}

// Sets the problem text only on failure; on success it stays as the caller left it.
bool WriteReplayFile(const std::filesystem::path& file, const std::string& bytes, std::string& problem) {
  std::optional<std::string> failure = ReplaceFile(file, bytes);
  if (failure) problem = *failure;
  return !failure;
}

}  // namespace tc
