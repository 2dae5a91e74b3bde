/*
 * Turns the game's SDK calls into journal entries or, for tests, into stored values. The journal
 * classes name a channel and an event, put enums into words through Name, and pass the result to
 * the EventJournal they hold by reference. The recording classes touch no journal: they append to
 * public lists or raise a counter, copying text so that it outlives the caller's views.
 */
#include "engine/platform/sdk.h"

#include "engine/platform/event_journal.h"

namespace tc {

namespace {

// The words end up in the journal, so changing one changes what its readers must match. A value
// outside the enumerators falls past the switch to "unknown". The views point at literals and stay
// valid for the whole run.
std::string_view Name(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "unknown";
}

std::string_view Name(LevelResult result) {
  switch (result) {
    case LevelResult::Win:
      return "win";
    case LevelResult::Lose:
      return "lose";
  }
  return "unknown";
}

std::string_view Name(HapticType type) {
  switch (type) {
    case HapticType::Light:
      return "light";
    case HapticType::Medium:
      return "medium";
    case HapticType::Heavy:
      return "heavy";
    case HapticType::Failure:
      return "failure";
  }
  return "unknown";
}

}  // namespace

JournalAnalytics::JournalAnalytics(EventJournal& journal) : _journal(journal) {}

void JournalAnalytics::Initialize() { _journal.Record("analytics", "initialize"); }

void JournalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
  _journal.Record("analytics", "progression", {{"status", Name(status)}, {"progression", progression}});
}

JournalPublisher::JournalPublisher(EventJournal& journal) : _journal(journal) {}

void JournalPublisher::LevelStarted(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                                    std::string_view gameType) {
  _journal.Record(
      "publisher", "levelStart",
      {{"levelId", levelId}, {"measureFrameRate", measureFrameRate}, {"skin", skin}, {"gameType", gameType}});
}

void JournalPublisher::LevelFinished(std::string_view levelId, LevelResult result, std::string_view reason,
                                     std::string_view enemy, std::string_view gameType) {
  _journal.Record(
      "publisher", "levelFinished",
      {{"levelId", levelId}, {"result", Name(result)}, {"reason", reason}, {"enemy", enemy}, {"gameType", gameType}});
}

JournalHaptics::JournalHaptics(EventJournal& journal) : _journal(journal) {}

void JournalHaptics::Pulse(HapticType type) {
  // The fields are views into literals, so nothing is copied to build the array.
  const StampedLines::TextField fields[] = {{"type", Name(type)}};
  _journal.RecordText("haptics", "pulse", fields);
  // The device is optional and comes second, so the journal has been given the pulse before the
  // device's code runs.
  if (_device) _device->Pulse(type);
}

void RecordingAnalytics::Initialize() { ++initializeCount; }

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
  progressions.push_back({status, std::string(progression)});
}

void RecordingPublisher::LevelStarted(std::string_view levelId, bool measureFrameRate, std::string_view skin,
                                      std::string_view gameType) {
  // Filled by position, in the order LevelStartCall declares its members. Three of them are
  // strings, so swapping two would still compile and put the text in the wrong member.
  levelStarts.push_back({std::string(levelId), measureFrameRate, std::string(skin), std::string(gameType)});
}

void RecordingPublisher::LevelFinished(std::string_view levelId, LevelResult result, std::string_view reason,
                                       std::string_view enemy, std::string_view gameType) {
  // Also filled by position: id, result, reason, enemy, game type must keep matching
  // LevelFinishCall.
  levelFinishes.push_back(
      {std::string(levelId), result, std::string(reason), std::string(enemy), std::string(gameType)});
}

void RecordingHaptics::Pulse(HapticType type) { pulses.push_back(type); }

}  // namespace tc
