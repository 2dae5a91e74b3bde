#include "engine/platform/data_folder.h"

namespace tc {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "tunnelcrown";
  if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / "tunnelcrown";
  return std::filesystem::path(".") / "tunnelcrown-data";
}

}  // namespace tc
