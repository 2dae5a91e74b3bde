// SDKs the game reports to (analytics, publisher, haptics): interfaces, journal versions, recorders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tc {

// Declared only: the classes below hold references to it, so includers of this header do not pull
// in the journal's own.
class EventJournal;

// A new enumerator here, or in the two enums below, needs its case in the matching Name in
// sdk.cpp; without one it is journalled as "unknown".
enum class ProgressionStatus { Start, Complete, Fail };
enum class LevelResult { Win, Lose };
enum class HapticType { Light, Medium, Heavy, Failure };

// Text arrives as views, good for the length of the call: an implementation that keeps it must
// copy it, as RecordingAnalytics does.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
};

// May be absent from a run: Platform::GetPublisher returns null when the publisher is turned off,
// so callers check before reporting.
class Publisher {
 public:
  virtual ~Publisher() = default;
  virtual void LevelStarted(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                            std::string_view gameType) = 0;
  virtual void LevelFinished(std::string_view levelId, LevelResult result, std::string_view reason,
                             std::string_view enemy, std::string_view gameType) = 0;
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Pulse(HapticType type) = 0;
};

// Journal versions: each call becomes one journal entry (and so one log line).

class JournalAnalytics final : public Analytics {
 public:
  explicit JournalAnalytics(EventJournal& journal);
  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override;

 private:
  // Not owned, and must outlive this object. Platform declares its journal before the three
  // adapters, so it is destroyed after them.
  EventJournal& _journal;
};

class JournalPublisher final : public Publisher {
 public:
  explicit JournalPublisher(EventJournal& journal);
  void LevelStarted(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                    std::string_view gameType) override;
  void LevelFinished(std::string_view levelId, LevelResult result, std::string_view reason, std::string_view enemy,
                     std::string_view gameType) override;

 private:
  EventJournal& _journal;
};

class JournalHaptics final : public Haptics {
 public:
  explicit JournalHaptics(EventJournal& journal);
  void Pulse(HapticType type) override;
  // The device's own motor, where the platform has one (a phone's browser); every pulse still
  // goes to the journal first. Null: the journal only.
  void SetDevice(Haptics* device) { _device = device; }

 private:
  EventJournal& _journal;
  // Borrowed, not owned: whoever sets it keeps it alive while pulses may come, or sets null first.
  Haptics* _device = nullptr;
};

// Recorders for tests: every call is kept, in order, for assertions.

struct ProgressionCall {
  ProgressionStatus status = ProgressionStatus::Start;
  // An owned copy, since the view passed to the call may be gone by the time a test looks.
  std::string progression;
  // Compares member by member, so a test can check a whole list at once: {Start, "1"} equals
  // another {Start, "1"} but not {Complete, "1"}.
  bool operator==(const ProgressionCall&) const = default;
};

class RecordingAnalytics final : public Analytics {
 public:
  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override;

  // Counted apart from the progressions, so a test can tell how often Initialize came but not
  // whether it came before them.
  int initializeCount = 0;
  std::vector<ProgressionCall> progressions;
};

struct LevelStartCall {
  std::string levelId;
  bool measureFrameRate = false;
  std::string skin;
  std::string gameType;
  bool operator==(const LevelStartCall&) const = default;
};

struct LevelFinishCall {
  std::string levelId;
  LevelResult result = LevelResult::Win;
  std::string reason;
  std::string enemy;
  std::string gameType;
  bool operator==(const LevelFinishCall&) const = default;
};

class RecordingPublisher final : public Publisher {
 public:
  void LevelStarted(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                    std::string_view gameType) override;
  void LevelFinished(std::string_view levelId, LevelResult result, std::string_view reason, std::string_view enemy,
                     std::string_view gameType) override;

  // Starts and finishes go to separate lists: order is kept within each, not between a start and a
  // finish.
  std::vector<LevelStartCall> levelStarts;
  std::vector<LevelFinishCall> levelFinishes;
};

class RecordingHaptics final : public Haptics {
 public:
  void Pulse(HapticType type) override;

  std::vector<HapticType> pulses;
};

}  // namespace tc
