// Platform: the services one run owns (log, store, event journal, SDKs), wired to the data folder.
#pragma once

#include "engine/platform/data_folder.h"
#include "engine/platform/event_journal.h"
#include "engine/platform/game_trace.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/sdk.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tc {

struct PlatformOptions {
  std::filesystem::path dataFolder;  // empty: everything in memory
  bool publisherPresent = true;
  bool logToStderr = true;
  // The least a line must be to reach standard error (the bot's level lines keep the console for
  // warnings and errors).
  LogLevel stderrMinimum = LogLevel::Info;
  // Where the game trace goes; empty: memory only.
  std::filesystem::path traceFile;
};

class Platform {
 public:
  explicit Platform(const PlatformOptions& options);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Logger& Log();
  KeyValueStore& Store();
  EventJournal& Journal();
  GameTrace& Trace();
  Analytics& GetAnalytics();
  Publisher* GetPublisher();  // nullptr when the publisher is turned off
  JournalHaptics& GetHaptics();
  // What keeps progress from being saved, for a notice to the player; empty while saving works.
  std::string StorageProblem() const;
  // Where this run keeps what it works out once per install; empty when it writes no data folder.
  const std::filesystem::path& BakeFolder() const { return _bakeFolder; }

 private:
  Logger _log;
  std::unique_ptr<DataFolderLock> _folderLock;
  std::unique_ptr<KeyValueStore> _store;
  std::unique_ptr<EventJournal> _journal;
  std::unique_ptr<GameTrace> _trace;
  std::unique_ptr<JournalAnalytics> _analytics;
  std::unique_ptr<JournalPublisher> _publisher;
  std::unique_ptr<JournalHaptics> _haptics;
  std::string _folderProblem;
  std::filesystem::path _bakeFolder;
};

}  // namespace tc
