// UiText: a string on a canvas, in a colour, size and alignment; catches no touches unless told.
#pragma once

#include <string>

#include "engine/ui/ui_element.h"

namespace tc {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
  static const std::vector<std::pair<std::string_view, TextAlignment>>& List();
};

class UiText : public UiElement {
 public:
  static void Reflect(TypeBuilder<UiText>& t) {
    t.Inherit<UiElement>();
    t.Field("_text", &UiText::_text)
        .Field("_color", &UiText::_color)
        .Field("_fontSize", &UiText::_fontSize)
        .Field("_alignment", &UiText::_alignment);
  }

  UiText() : UiElement(false) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // Line height in canvas units.
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  // Horizontal placement within the element's rectangle; lines are centred vertically.
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

 private:
  std::string _text;
  Color _color{1};
  float _fontSize = 48;
  TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace tc
