// Fuzz target: a replay file as --replay reads it. Whatever it holds, it is refused with a message
// or read whole; what is read writes back to bytes that read the same.
#include <cstdlib>

#include "engine/runner/replay_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::path file = tc::fuzz::ScratchFolder() / "input.tcr";
  tc::fuzz::WriteFile(file, tc::fuzz::Text(data, size));
  std::string message;
  std::optional<tc::Replay> replay = tc::ReadReplay(file, message);
  if (!replay) {
    if (message.find(file.string() + ": ") != 0) std::abort();
    return 0;
  }
  tc::ReplayWriter writer(replay->header);
  for (const tc::ReplayEvent& event : replay->events) writer.Add(event);
  tc::ReplayError error;
  std::optional<tc::Replay> again = tc::DecodeReplay(writer.Bytes(), error);
  if (!again || again->Frames() != replay->Frames() || again->header.stored != replay->header.stored) std::abort();
  const tc::EngineMoment& start = again->header.start;
  if (start.random != replay->header.start.random || start.time.frameCount != replay->header.start.time.frameCount ||
      start.pointer.pending != replay->header.start.pointer.pending)
    std::abort();
  return 0;
}
