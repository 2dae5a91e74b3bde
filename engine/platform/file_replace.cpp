#include "engine/platform/file_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tc {

namespace {

std::string ErrnoMessage() { return std::error_code(errno, std::generic_category()).message(); }

bool WriteAll(int descriptor, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += std::size_t(count);
  }
  return true;
}

// Writes the bytes to a new file of a name no one else uses (`temporary` says which) and forces
// it to the disk; says what went wrong, if anything.
std::optional<std::string> WriteTemporary(const std::filesystem::path& file, std::string_view bytes,
                                          std::filesystem::path& temporary) {
  std::string pattern = file.string() + ".tmpXXXXXX";
  // mkstemp creates the file exclusively, so it never opens a link or another writer's file.
  int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return "cannot create a file beside " + file.string() + " (" + ErrnoMessage() + ")";
  temporary = pattern;
  ::fchmod(descriptor, 0644);
  bool ok = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  std::string reason = ok ? "" : ErrnoMessage();
  if (::close(descriptor) != 0 && ok) {
    ok = false;
    reason = ErrnoMessage();
  }
  if (ok) return std::nullopt;
  return "cannot write " + temporary.string() + " (" + reason + ")";
}

// Makes the rename itself durable; a failure here loses nothing already written, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
  int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary;
  std::optional<std::string> problem = WriteTemporary(file, bytes, temporary);
  std::error_code error;
  if (!problem) {
    std::filesystem::rename(temporary, file, error);
    if (error) problem = "cannot replace " + file.string() + " (" + error.message() + ")";
  }
  if (problem) {
    if (!temporary.empty()) std::filesystem::remove(temporary, error);
    return problem;
  }
  SyncFolder(file.parent_path());
  return std::nullopt;
}

}  // namespace tc
