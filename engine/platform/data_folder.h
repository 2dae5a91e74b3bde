// Data folder: where the store, the event journal and the log live unless the command line says.
#pragma once

#include <filesystem>
#include <string>

namespace tc {

// Takes the environment values from the caller (either may be null), since the engine never
// reads the environment itself.
std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

// One run at a time writes a data folder: the first holds this lock (the file "lock" in it) for
// as long as it lives, and the system lets it go when the process ends, however it ends. A run
// that finds the lock held plays from the folder's progress without writing anything there.
class DataFolderLock {
 public:
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool Held() const { return _descriptor >= 0; }
  // Why the lock is not held: another run has it, or the lock file cannot be made.
  const std::string& Problem() const { return _problem; }

 private:
  int _descriptor = -1;
  std::string _problem;
};

}  // namespace tc
