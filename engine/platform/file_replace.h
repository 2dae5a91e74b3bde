// Whole-file replacement: a crash, a full disk or a second writer at the same moment leaves either
// the old file or the new one, never a mix of the two.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

// Writes `bytes` to a temporary file beside `file`, named "<file>.tmp" and six characters no other
// writer uses, forces it to the disk and renames it over `file`. Null when done; otherwise what
// went wrong, with the temporary removed and `file` as it was.
std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tc
