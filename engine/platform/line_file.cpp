#include "engine/platform/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tc {

namespace {

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

bool IsLink(const std::filesystem::path& file) {
  struct stat status {};
  return ::lstat(file.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

LineFile::LineFile(std::filesystem::path file, Options options) : _file(std::move(file)), _options(options) { Open(); }

LineFile::~LineFile() {
  if (_descriptor >= 0) ::close(_descriptor);
}

std::filesystem::path LineFile::OldPath() const {
  std::filesystem::path old = _file;
  old += ".1";
  return old;
}

bool LineFile::Open() {
  // A link put where the file belongs would have the game append to whatever it points at: the
  // link is taken away and the file made anew, as the store's rename replaces one.
  if (IsLink(_file) && ::unlink(_file.c_str()) != 0) {
    Fail("cannot replace the link " + _file.string() + " (" + ErrnoText() + ")");
    return false;
  }
  // Appended unless asked otherwise: a run must not cut short the lines of the runs before it.
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (_options.startEmpty ? O_TRUNC : 0);
  _descriptor = ::open(_file.c_str(), flags, 0644);
  if (_descriptor < 0) {
    Fail("cannot open " + _file.string() + " (" + ErrnoText() + ")");
    return false;
  }
  struct stat status {};
  if (::fstat(_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    Fail(_file.string() + " is not a regular file");
    return false;
  }
  _size = static_cast<std::size_t>(status.st_size);
  return true;
}

bool LineFile::StartAfresh() {
  ::close(_descriptor);
  _descriptor = -1;
  // rename replaces the old copy, or a link standing in its place, and never writes through either.
  _options.startEmpty = false;
  if (::rename(_file.c_str(), OldPath().c_str()) != 0) {
    Fail("cannot move " + _file.string() + " to " + OldPath().string() + " (" + ErrnoText() + ")");
    return false;
  }
  return Open();
}

bool LineFile::DiskHasRoom() const {
  struct statvfs disk {};
  // A file system that cannot say is taken to have room: the write itself then tells.
  if (::fstatvfs(_descriptor, &disk) != 0) return true;
  return std::uint64_t(disk.f_bavail) * disk.f_frsize >= _options.roomKept;
}

LineFile::Outcome LineFile::Append(std::string_view line) {
  if (_descriptor < 0) return Outcome::Failed;
  std::string& text = _lineBuffer;
  text.assign(line);
  text += '\n';
  bool full = _options.largestBytes > 0 && _size > 0 && _size + text.size() > _options.largestBytes;
  if (full && !StartAfresh()) return Outcome::Failed;
  if (!DiskHasRoom()) return Outcome::DroppedForRoom;
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t count = ::write(_descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      Fail("cannot write " + _file.string() + " (" + ErrnoText() + ")");
      return Outcome::Failed;
    }
    written += static_cast<std::size_t>(count);
  }
  _size += written;
  return Outcome::Written;
}

void LineFile::Fail(std::string_view what) {
  _problem = std::string(what);
  if (_descriptor >= 0) ::close(_descriptor);
  _descriptor = -1;
}

}  // namespace tc
