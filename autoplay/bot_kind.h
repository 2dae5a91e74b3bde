// BotKind: which player the autoplay bot is — the perfect one, or one with a person's limits.
#pragma once

#include <optional>
#include <string_view>

namespace tc {

enum class BotKind {
  // Sees everything, reacts at once, steers straight and always takes the best way.
  Perfect,
  // The same play through a person's reaction time, hand, sight and now and then a worse choice.
  Human,
};

// The names the command lines take, as in "--bot human".
constexpr std::string_view kBotKindNames = "human or perfect";

std::optional<BotKind> ParseBotKind(std::string_view name);
std::string_view BotKindName(BotKind kind);

}  // namespace tc
