// Wardrobe: from the win screen, the player looks through the digger's looks they own — the digger
// in the world wears each one, turning — and picks the one to wear from the next level on.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "engine/ui/ui_text.h"

namespace tc {

class Wardrobe : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Wardrobe>& t) {
    t.Field("_panel", &Wardrobe::_panel)
        .Field("_lookName", &Wardrobe::_lookName)
        .Field("_wearLabel", &Wardrobe::_wearLabel);
    t.Method("Open", &Wardrobe::Open)
        .Method("Close", &Wardrobe::Close)
        .Method("NextLook", &Wardrobe::NextLook)
        .Method("PreviousLook", &Wardrobe::PreviousLook)
        .Method("WearShownLook", &Wardrobe::WearShownLook);
  }

  // Shows the panel with the look the player wears.
  void Open();
  // Hides the panel; the digger goes back to the look stored as worn.
  void Close();
  // The next or previous look the player owns, round the list.
  void NextLook();
  void PreviousLook();
  // Stores the look on show as the one worn.
  void WearShownLook();

  int ShownLook() const { return _shown; }
  bool IsOpen() const;

 private:
  void Step(int direction);
  void ShowLook(int look);

  Ref<GameObject> _panel;
  Ref<UiText> _lookName;
  Ref<UiText> _wearLabel;
  int _shown = 0;
};

}  // namespace tc
