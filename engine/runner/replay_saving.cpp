/*
 * Links the button's reflected Save method to the callback the app gave ReplaySaving; with no
 * module or callback, enabling the button deactivates its object and Save does nothing.
 */
#include "engine/runner/replay_saving.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace tc {

void ReplaySaving::Save() const {
  if (_save) _save();
}

void SaveReplayButton::Reflect(TypeBuilder<SaveReplayButton>& t) { t.Method("Save", &SaveReplayButton::Save); }

void SaveReplayButton::OnEnable() {
  const ReplaySaving* saving = GetEngine().FindModule<ReplaySaving>();
  if (!saving || !saving->Offered()) GetGameObject().SetActive(false);
}

void SaveReplayButton::Save() {
  if (const ReplaySaving* saving = GetEngine().FindModule<ReplaySaving>()) saving->Save();
}

TC_REGISTER_COMPONENT(SaveReplayButton);

}  // namespace tc
