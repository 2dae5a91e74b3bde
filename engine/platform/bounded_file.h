// Bounded file reading: a file read into memory never grows past a limit, whatever kind of file it
// is — a pipe or a device can be fed without end, and a regular file can grow while it is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tc {

struct BoundedText {
  std::string text;
  // More than the limit was there; `text` holds the first `limit` + 1 bytes, so a caller that
  // judges the size itself still sees that it was exceeded.
  bool tooLarge = false;
};

// Null with the reason in `problem` ("cannot be read (...)") when the file cannot be opened or read.
// Opening never waits for a pipe's writer: a pipe without one reads as empty.
std::optional<BoundedText> ReadAtMost(const std::filesystem::path& file, std::size_t limit, std::string& problem);

}  // namespace tc
