/*
 * Builds a canvas with a dark band and a text line on the first Show, then only swaps the text and
 * switches the root on or off, so hiding keeps the objects for reuse.
 */
#include "app/screen_caption.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace tc {

namespace {

// Above every canvas a scene brings.
constexpr int kOnTop = 1000000;
constexpr float kFontSize = 38;
constexpr float kWidth = 1080;
// A dark band under the words, so that they read over sand and sky alike.
const Color kBand{0.05f, 0.05f, 0.08f, 0.6f};

}  // namespace

void ScreenCaption::Show(Engine& engine, const std::string& text) {
  if (!_line) {
    GameObject& root = engine.CreateObject("ScreenCaption");
    root.AddComponent<Canvas>().SetSortOrder(kOnTop);
    engine.DontDestroyOnLoad(root);
    GameObject& band = engine.CreateObject("Band", &root.GetNode());
    band.GetNode().SetLocalPosition(Vec3(0, _canvasY, 0));
    UiImage& image = band.AddComponent<UiImage>();
    image.SetSize(Vec2(kWidth, kFontSize * 1.6f));
    image.SetColor(kBand);
    image.SetRaycastTarget(false);
    GameObject& lineObject = engine.CreateObject("Line", &root.GetNode());
    lineObject.GetNode().SetLocalPosition(Vec3(0, _canvasY, 0));
    UiText& line = lineObject.AddComponent<UiText>();
    // 57 high by 1060 wide, against the band's 60.8 by 1080, so the text box stays smaller than
    // the band behind it.
    line.SetSize(Vec2(kWidth - 20, kFontSize * 1.5f));
    line.SetFontSize(kFontSize);
    line.SetColor(_colour);
    line.SetRaycastTarget(false);
    _root = Ref<GameObject>(&root);
    _line = Ref<UiText>(&line);
  }
  // Needed on every call, since an earlier Hide may have switched the root off.
  _root->SetActive(true);
  _line->SetText(text);
}

void ScreenCaption::Hide() {
  if (_root) _root->SetActive(false);
}

// Hide leaves _line set, so the root's own active flag decides whether a line counts as shown.
const UiText* ScreenCaption::Line() const { return _root && _root->ActiveSelf() ? _line.Get() : nullptr; }

}  // namespace tc
