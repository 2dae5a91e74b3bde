// SpriteRenderer: a flat picture in the world at the object's place, tinted by a colour.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class SpriteRenderer : public Component {
 public:
  static void Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("_color", &SpriteRenderer::_color)
        .Field("_sprite", &SpriteRenderer::_sprite)
        .Field("_size", &SpriteRenderer::_size);
  }

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // The picture by name, as the app knows its pictures; empty draws a plain tinted quad.
  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  // Width and height in world units, before the node's scale; it lies in the node's x-y plane.
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size) { _size = size; }

 private:
  Color _color{1};
  std::string _sprite;
  Vec2 _size{1, 1};
};

}  // namespace tc
