// Downfall: what put a character out of the race — the cause and the character that pushed.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "game/core/tags.h"
#include "game/core/trace.h"

namespace tc {

// What put a character out of the race, for the trace and the run's report.
struct Downfall {
  // "rival", "monster", "player" (for a rival), "trap" or "arrow".
  std::string cause;
  // The character that pushed it, when one did.
  std::string by;

  // How the level ended by it: "pushed by Rival2", "caught by Monster1", "killed by a trap".
  std::string Describe() const {
    if (cause == "monster") return "caught by " + by;
    if (!by.empty()) return "pushed by " + by;
    if (cause == "trap") return "killed by a trap";
    if (cause == "arrow") return "shot by an archer";
    return "the player died";
  }
};

// A push by `pusher`: a character by its tag; a blast, or nobody named, is a trap's.
inline Downfall DownfallOfPush(const GameObject* pusher) {
  if (!pusher) return {"trap", ""};
  if (pusher->CompareTag(tags::kPlayer)) return {"player", TraceName(*pusher)};
  if (pusher->CompareTag(tags::kEnemy)) return {"rival", TraceName(*pusher)};
  if (pusher->CompareTag(tags::kMonster)) return {"monster", TraceName(*pusher)};
  return {"trap", ""};
}

}  // namespace tc
