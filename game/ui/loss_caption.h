// LossCaption: what the lose screen says happened — a line in the player's words and an icon
// that repeats it, so the cause reads without relying on colour.
#pragma once

#include <string>
#include <string_view>

namespace tc {

class GameObject;

struct LossCaption {
  // One glyph of the screen's font.
  std::string icon;
  std::string text;
};

// From how the level ended ("pushed by Rival2", "a rival took the crown") and the character that
// decided it, when one did: a rival is named as the board names it.
LossCaption DescribeLoss(std::string_view endReason, const GameObject* decidedBy);

}  // namespace tc
