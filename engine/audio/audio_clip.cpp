/*
 * Converts clip fields between JSON and shared clips, storing just the sound's name and looking it
 * up in the engine's library when read.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_clip_library.h"
#include "engine/core/engine.h"
#include "engine/scene/load_error.h"

namespace tc {

void FieldCodec<SharedAudioClip>::Read(const nlohmann::json& value, SharedAudioClip& out, LoadContext& context) {
  if (value.is_null()) {
    out.reset();
    return;
  }
  if (!value.is_string()) context.Fail("expected a sound name or null, found " + detail::JsonKind(value));
  if (!context.engine) context.Fail("sounds can only be named in a scene the engine loads");
  std::string name = value.get<std::string>();
  SharedAudioClip found;
  try {
    found = context.engine->Module<AudioClipLibrary>().Find(name);
  } catch (const LoadError& error) {
    // A recipe that exists but is damaged fails through the context too, keeping the library's own
    // message.
    context.Fail(error.what());
  }
  if (!found) context.Fail("unknown sound '" + name + "' (no assets/sounds/" + name + ".json)");
  out = std::move(found);
}

nlohmann::json FieldCodec<SharedAudioClip>::Write(const SharedAudioClip& value) {
  // JSON null reads back as an empty pointer.
  if (!value) return nullptr;
  return value->Name();
}

}  // namespace tc
