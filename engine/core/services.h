// Services: the platform the engine is handed — log, store, journal, SDKs — never global state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tc {

class Logger;
class KeyValueStore;
class EventJournal;
class GameTrace;
class Analytics;
class Publisher;
class Haptics;

struct Services {
  Logger* log = nullptr;
  KeyValueStore* store = nullptr;
  EventJournal* journal = nullptr;
  GameTrace* trace = nullptr;
  Analytics* analytics = nullptr;
  // Absent when the publisher SDK is switched off.
  Publisher* publisher = nullptr;
  Haptics* haptics = nullptr;
  std::uint64_t seed = 1;
  // The decimal separator of the player's number format (the app reads it from the locale); number
  // texts use it so the engine never has to look at the environment.
  std::string decimalSeparator = ".";
  // Where work done once per install is kept (navigation meshes); empty: redone every run.
  std::filesystem::path bakeFolder;
};

}  // namespace tc
