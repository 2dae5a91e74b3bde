#include "game/ui/level_card.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_controller.h"      // calls up: the card leaves when the level's play starts
#include "game/flow/global_game_manager.h"  // calls up: the card's title numbers the run's level
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

constexpr float kSlideAway = 0.3f;
// Far enough above the canvas's top to be gone at every screen shape.
constexpr float kOffstage = 2400;

}  // namespace

void LevelCard::Reflect(TypeBuilder<LevelCard>& t) {
  t.Field("_title", &LevelCard::_title)
      .Field("_idea", &LevelCard::_idea)
      .Field("_ideaLineWidth", &LevelCard::_ideaLineWidth);
}

std::string LevelCard::SpacedName(std::string_view sceneName) {
  std::string spaced;
  for (size_t i = 0; i < sceneName.size(); ++i) {
    auto c = static_cast<unsigned char>(sceneName[i]);
    bool wordStarts = i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(sceneName[i - 1]));
    if (wordStarts) spaced += ' ';
    spaced += static_cast<char>(c);
  }
  return spaced;
}

std::string LevelCard::WrapWords(std::string_view text, size_t width) {
  std::string wrapped;
  size_t lineLength = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    if (word.empty()) continue;
    // Does the word still fit on this line?
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped += word;
    lineLength += word.size();
  }
  return wrapped;
}

void LevelCard::Start() {
  std::string name = SpacedName(GetEngine().ActiveSceneName());
  if (GlobalGameManager::Instance) name = "Level " + std::to_string(GlobalGameManager::Instance->Level) + ": " + name;
  if (_title) _title->SetText(name);
  if (_idea) _idea->SetText(WrapWords(_idea->Text(), static_cast<size_t>(std::max(_ideaLineWidth, 1))));
}

void LevelCard::Update() {
  // The first touch starts play and takes the card away.
  GameController* level = GameController::Instance.Get();
  if (_leaving || !level || !(level->IsGame || level->IsDecided())) return;
  _leaving = true;
  Node& node = GetNode();
  StartRoutine(VexaLibrary::LocalSmoothMovement(&node, node.LocalPosition() + Vec3(0, kOffstage, 0), kSlideAway));
  StartRoutine(VexaLibrary::Deactivate(&GetGameObject(), kSlideAway));
}

TC_REGISTER_COMPONENT(LevelCard);

}  // namespace tc
