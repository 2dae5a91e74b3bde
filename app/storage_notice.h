// StorageNotice: one line at the top of the screen when progress cannot be saved, so the player
// hears of it in the game and not only in the log; shown once, and kept across scene loads.
#pragma once

#include "app/screen_caption.h"

namespace tc {

class Engine;
class Platform;
class UiText;

class StorageNotice {
 public:
  // Shows the platform's storage problem the first time there is one; called after every frame.
  void AfterFrame(Engine& engine, const Platform& platform);
  // The line on screen, or null while there is none.
  const UiText* Line() const { return _caption.Line(); }

 private:
  ScreenCaption _caption{930, Color(1.0f, 0.85f, 0.3f, 1.0f)};
  bool _shown = false;
};

}  // namespace tc
