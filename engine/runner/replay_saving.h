// Saving the last level's replay from inside the game: the app that records its input offers the
// saving (a window writes the data folder's next replay-N.tcr, the browser hands the player a
// download), and the pause panel's button asks for it. Where nothing is offered (a headless run)
// the button is not shown.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/engine_module.h"
#include "engine/scene/reflection.h"

namespace tc {

class Engine;

class ReplaySaving : public EngineModule {
 public:
  explicit ReplaySaving(Engine& engine) { (void)engine; }

  // What the app does to save the replay; empty: saving is not offered.
  void Offer(std::function<void()> save) { _save = std::move(save); }
  bool Offered() const { return static_cast<bool>(_save); }
  void Save() const;

 private:
  std::function<void()> _save;
};

// The button's side: shown only where saving is offered, and a press saves.
class SaveReplayButton : public Behaviour {
 public:
  static void Reflect(TypeBuilder<SaveReplayButton>& t);

  void Save();

 protected:
  void OnEnable() override;
};

}  // namespace tc
