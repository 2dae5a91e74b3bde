// Data folder: where the store, the event journal and the log live unless the command line says.
#pragma once

#include <filesystem>

namespace tc {

// Takes the environment values from the caller (either may be null), since the engine never
// reads the environment itself.
std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

}  // namespace tc
