// UiImage: a tinted picture on a canvas; with filling on, only the left part up to the fill
// amount shows (a bar). Catches touches unless told not to.
#pragma once

#include <string>

#include "engine/ui/ui_element.h"

namespace tc {

class UiImage : public UiElement {
 public:
  static void Reflect(TypeBuilder<UiImage>& t) {
    t.Inherit<UiElement>();
    t.Field("_color", &UiImage::_color)
        .Field("_sprite", &UiImage::_sprite)
        .Field("_filled", &UiImage::_filled)
        .Field("_fillAmount", &UiImage::_fillAmount);
  }

  UiImage() : UiElement(true) {}

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // The picture by name, as the app knows its pictures; empty draws a plain tinted rectangle.
  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  // Horizontal fill from the left edge.
  bool Filled() const { return _filled; }
  void SetFilled(bool on) { _filled = on; }
  // 0 to 1; values outside are kept as written and clamped where drawn.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount) { _fillAmount = amount; }

 private:
  Color _color{1};
  std::string _sprite;
  bool _filled = false;
  float _fillAmount = 1;
};

}  // namespace tc
