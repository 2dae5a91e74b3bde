#include "app/storage_notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_text.h"

namespace tc {

namespace {

// Above every canvas a scene brings, at the top edge of the 1920-unit-high reference canvas.
constexpr int kOnTop = 1000000;
constexpr float kLineY = 930;
constexpr float kFontSize = 34;
const Color kWarningColour{1.0f, 0.85f, 0.3f, 1.0f};

}  // namespace

void StorageNotice::AfterFrame(Engine& engine, const Platform& platform) {
  if (_line) return;
  std::string problem = platform.StorageProblem();
  if (problem.empty()) return;
  GameObject& root = engine.CreateObject("StorageNotice");
  root.AddComponent<Canvas>().SetSortOrder(kOnTop);
  engine.DontDestroyOnLoad(root);
  GameObject& lineObject = engine.CreateObject("Line", &root.GetNode());
  lineObject.GetNode().SetLocalPosition(Vec3(0, kLineY, 0));
  UiText& line = lineObject.AddComponent<UiText>();
  line.SetSize(Vec2(1060, kFontSize * 1.5f));
  line.SetFontSize(kFontSize);
  line.SetColor(kWarningColour);
  line.SetText("Progress is not being saved: " + problem);
  _line = &line;
}

}  // namespace tc
