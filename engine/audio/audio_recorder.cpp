/*
 * Counts recorded one-shots by clip name, scanning the whole list on each call.
 */
#include "engine/audio/audio_recorder.h"

namespace tc {

int AudioRecorder::CountOf(std::string_view clipName) const {
  int count = 0;
  for (const OneShot& oneShot : _played) {
    if (oneShot.clip && oneShot.clip->Name() == clipName) ++count;
  }
  return count;
}

}  // namespace tc
