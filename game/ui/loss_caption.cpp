#include "game/ui/loss_caption.h"

#include "engine/core/game_object.h"
#include "game/actors/enemy.h"

namespace tc {

namespace {

// Glyphs the screen's font carries for the causes.
constexpr const char* kCrownIcon = "\u265B";
constexpr const char* kSwordsIcon = "\u2694";
constexpr const char* kArrowIcon = "\u27B6";
constexpr const char* kSkullIcon = "\u2620";
constexpr const char* kBlastIcon = "\u2739";
constexpr const char* kShutIcon = "\u2716";
constexpr const char* kSadIcon = "\u2639";

// The name the race board shows for a rival; a rival the board never named is just "a rival".
std::string RivalName(const GameObject* character) {
  const Enemy* rival = character ? character->GetComponent<Enemy>() : nullptr;
  if (rival && !rival->Nickname.empty()) return rival->Nickname;
  return {};
}

}  // namespace

LossCaption DescribeLoss(std::string_view endReason, const GameObject* decidedBy) {
  std::string rival = RivalName(decidedBy);
  if (endReason == "a rival took the crown") {
    return {kCrownIcon, rival.empty() ? "A rival took the crown" : rival + " took the crown"};
  }
  if (endReason.starts_with("caught by")) return {kSkullIcon, "Caught by a monster"};
  if (endReason.starts_with("pushed by")) {
    return {kSwordsIcon, rival.empty() ? "Pushed by a stronger rival" : "Pushed by " + rival + ",\na stronger rival"};
  }
  if (endReason == "shot by an archer") return {kArrowIcon, "Hit by an arrow"};
  if (endReason == "killed by a trap") return {kBlastIcon, "Blown up by a trap"};
  if (endReason.starts_with("shut in")) return {kShutIcon, "Shut in without a key"};
  return {kSadIcon, "Knocked out"};
}

}  // namespace tc
