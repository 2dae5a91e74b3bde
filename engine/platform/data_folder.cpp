#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tc {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace

std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "tunnelcrown";
  if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / "tunnelcrown";
  return std::filesystem::path(".") / "tunnelcrown-data";
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / "lock";
  // The lock file is only ever opened, never written; a link in its place is refused all the same.
  int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    _problem = "cannot make the lock file " + file.string() + " (" + ErrnoText() + ")";
    return;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    _problem = errno == EWOULDBLOCK ? "another run of the game is using it"
                                    : "cannot lock " + file.string() + " (" + ErrnoText() + ")";
    ::close(descriptor);
    return;
  }
  _descriptor = descriptor;
}

DataFolderLock::~DataFolderLock() {
  if (_descriptor >= 0) ::close(_descriptor);
}

}  // namespace tc
