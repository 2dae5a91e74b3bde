/*
 * Polls the platform until it first reports a problem, captions that one, and from then on returns
 * at once.
 */
#include "app/storage_notice.h"

#include "engine/platform/platform.h"

namespace tc {

void StorageNotice::AfterFrame(Engine& engine, const Platform& platform) {
  if (_shown) return;
  std::string problem = platform.StorageProblem();
  if (problem.empty()) return;
  _caption.Show(engine, "Progress is not being saved: " + problem);
  _shown = true;
}

}  // namespace tc
