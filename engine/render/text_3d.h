// Text3D: a string shown in the world at the object's place, facing the camera, in a colour.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Text3D : public Component {
 public:
  static void Reflect(TypeBuilder<Text3D>& t) {
    t.Field("_text", &Text3D::_text).Field("_color", &Text3D::_color).Field("_size", &Text3D::_size);
  }

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // Height of a line of text in world units, before the node's scale.
  float Size() const { return _size; }
  void SetSize(float size) { _size = size; }

 private:
  std::string _text;
  Color _color{1};
  float _size = 1;
};

}  // namespace tc
