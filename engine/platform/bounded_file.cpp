#include "engine/platform/bounded_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace tc {

namespace {

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
  ~Descriptor() {
    if (_descriptor >= 0) ::close(_descriptor);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _descriptor; }

 private:
  int _descriptor;
};

}  // namespace

std::optional<BoundedText> ReadAtMost(const std::filesystem::path& file, std::size_t limit, std::string& problem) {
  // Non-blocking only for the open, so a pipe nobody writes to does not hang it; reads then block.
  Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (descriptor.Get() < 0) {
    problem = "cannot be read (" + ErrnoText() + ")";
    return std::nullopt;
  }
  int flags = ::fcntl(descriptor.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(descriptor.Get(), F_SETFL, flags & ~O_NONBLOCK);

  BoundedText result;
  constexpr std::size_t kChunk = 64 * 1024;
  // Not zeroed: most files are a few KiB, and clearing a whole chunk for each was most of a read.
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  while (result.text.size() <= limit) {
    std::size_t want = std::min(kChunk, limit + 1 - result.text.size());
    ssize_t count = ::read(descriptor.Get(), chunk.get(), want);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) {
      problem = "cannot be read (" + ErrnoText() + ")";
      return std::nullopt;
    }
    if (count == 0) break;
    result.text.append(chunk.get(), static_cast<std::size_t>(count));
  }
  result.tooLarge = result.text.size() > limit;
  return result;
}

}  // namespace tc
