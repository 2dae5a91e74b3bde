// LevelCard: the card a level opens with — its number and name, and its idea in a line or two —
// shown until the first touch starts play, then slid away.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class UiText;

class LevelCard : public Behaviour {
 public:
  static void Reflect(TypeBuilder<LevelCard>& t);

  // "KeyLesson" reads "Key Lesson".
  static std::string SpacedName(std::string_view sceneName);
  // Breaks `text` between words into lines of at most `width` characters (a longer word keeps
  // a line of its own).
  static std::string WrapWords(std::string_view text, size_t width);

  bool IsShown() const { return !_leaving; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Ref<UiText> _title;
  // The map builder writes the level's idea here; a level without one shows its name alone.
  Ref<UiText> _idea;
  // Characters an idea line holds at the card's font size.
  std::int32_t _ideaLineWidth = 40;
  bool _leaving = false;
};

}  // namespace tc
