/*
 * Lets the player try looks on the digger and store one as worn. Opening, stepping and wearing all
 * end in ShowLook, which keeps the digger, the name and the button label in step. Stepping leaves
 * the store alone, so Close can put the worn look back.
 */
#include "game/ui/wardrobe.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "game/actors/digger_skin.h"
#include "game/ui/screen_parts.h"

namespace tc {

void Wardrobe::Open() {
  SetPartActive(_panel, true);
  ShowLook(DiggerSkin::WornLook(GetEngine().Store()));
}

void Wardrobe::Close() {
  SetPartActive(_panel, false);
  if (DiggerSkin::Instance) DiggerSkin::Instance->Show(DiggerSkin::WornLook(GetEngine().Store()));
}

bool Wardrobe::IsOpen() const { return _panel && _panel->ActiveInHierarchy(); }

void Wardrobe::NextLook() { Step(1); }

void Wardrobe::PreviousLook() { Step(-1); }

void Wardrobe::Step(int direction) {
  DiggerSkin* skin = DiggerSkin::Instance.Get();
  if (!skin || skin->LookCount() == 0) return;
  int count = skin->LookCount();
  // Round the list to the next look owned; the classic always is, so this ends.
  int look = _shown;
  for (int i = 0; i < count; ++i) {
    // The second % keeps a step back from look 0 in range: with 5 looks, -1 % 5 is -1, and (-1 +
    // 5) % 5 is 4.
    look = ((look + direction) % count + count) % count;
    if (DiggerSkin::Owns(GetEngine().Store(), look)) break;
  }
  ShowLook(look);
}

void Wardrobe::WearShownLook() {
  if (!DiggerSkin::Owns(GetEngine().Store(), _shown)) return;
  DiggerSkin::StoreWornLook(GetEngine().Store(), _shown);
  // Shown again so that the label turns to WORN.
  ShowLook(_shown);
}

void Wardrobe::ShowLook(int look) {
  _shown = look;
  DiggerSkin* skin = DiggerSkin::Instance.Get();
  if (skin) skin->Show(look);
  bool worn = DiggerSkin::WornLook(GetEngine().Store()) == look;
  if (_lookName) _lookName->SetText(skin ? skin->LookName(look) : "");
  if (_wearLabel) _wearLabel->SetText(worn ? "WORN" : "WEAR");
}

TC_REGISTER_COMPONENT(Wardrobe);

}  // namespace tc
