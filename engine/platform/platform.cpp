#include "engine/platform/platform.h"

#include <system_error>

namespace tc {

namespace {

// Returns the folder ready for use, or an empty path (everything in memory) when it cannot be made,
// with the reason in `problem`.
std::filesystem::path PrepareDataFolder(const std::filesystem::path& folder, Logger& log, std::string& problem) {
  if (folder.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return folder;
  std::string reason = error ? error.message() : "it is not a folder";
  problem = "cannot use data folder " + folder.string() + " (" + reason + ")";
  log.Error(problem + "; nothing is saved this run");
  return {};
}

}  // namespace

Platform::Platform(const PlatformOptions& options) {
  // First, so that what the folder and the store are found to be reaches the console too.
  if (options.logToStderr) _log.AddSink(std::make_shared<StderrLogSink>(options.stderrMinimum));

  std::filesystem::path folder = PrepareDataFolder(options.dataFolder, _log, _folderProblem);
  if (!folder.empty()) _folderLock = std::make_unique<DataFolderLock>(folder);
  if (folder.empty()) {
    _store = std::make_unique<KeyValueStore>(_log);
    _journal = std::make_unique<EventJournal>(_log);
  } else if (!_folderLock->Held()) {
    _folderProblem = "data folder " + folder.string() + " is not written this run: " + _folderLock->Problem();
    _log.Error(_folderProblem + "; playing from its progress without saving");
    _store = std::make_unique<KeyValueStore>(folder / "store.json", _log, KeyValueStore::Access::ReadOnly);
    _journal = std::make_unique<EventJournal>(_log);
  } else {
    // The file sink comes first so that what the store finds on loading is in the log file too.
    _log.AddSink(std::make_shared<FileLogSink>(folder / "log.txt"));
    _store = std::make_unique<KeyValueStore>(folder / "store.json", _log);
    _journal = std::make_unique<EventJournal>(folder / "events.jsonl", _log);
    _bakeFolder = folder / "baked";
  }

  _trace = std::make_unique<GameTrace>(options.traceFile, _log);

  _analytics = std::make_unique<JournalAnalytics>(*_journal);
  if (options.publisherPresent) _publisher = std::make_unique<JournalPublisher>(*_journal);
  _haptics = std::make_unique<JournalHaptics>(*_journal);
}

Logger& Platform::Log() { return _log; }

KeyValueStore& Platform::Store() { return *_store; }

EventJournal& Platform::Journal() { return *_journal; }

GameTrace& Platform::Trace() { return *_trace; }

Analytics& Platform::GetAnalytics() { return *_analytics; }

Publisher* Platform::GetPublisher() { return _publisher.get(); }

JournalHaptics& Platform::GetHaptics() { return *_haptics; }

std::string Platform::StorageProblem() const { return _folderProblem.empty() ? _store->SaveProblem() : _folderProblem; }

}  // namespace tc
