#include "engine/platform/bounded_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
  while (result.text.size() <= limit) {
    std::size_t had = result.text.size();
    std::size_t want = std::min(kChunk, limit + 1 - had);
    result.text.resize(had + want);
    ssize_t count = ::read(descriptor.Get(), result.text.data() + had, want);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      result.text.resize(had);
      continue;
    }
    if (count < 0) {
      problem = "cannot be read (" + ErrnoText() + ")";
      return std::nullopt;
    }
    result.text.resize(had + static_cast<std::size_t>(count));
    if (count == 0) break;
  }
  result.tooLarge = result.text.size() > limit;
  return result;
}

}  // namespace tc
