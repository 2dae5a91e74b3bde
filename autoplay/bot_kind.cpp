/*
 * Converts bot kinds to and from their names; parsing is case-sensitive and yields none otherwise.
 */
#include "autoplay/bot_kind.h"

namespace tc {

std::optional<BotKind> ParseBotKind(std::string_view name) {
  if (name == "perfect") return BotKind::Perfect;
  if (name == "human") return BotKind::Human;
  return std::nullopt;
}

// A third kind would read as "perfect" here.
std::string_view BotKindName(BotKind kind) { return kind == BotKind::Human ? "human" : "perfect"; }

}  // namespace tc
