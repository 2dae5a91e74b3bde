// Camera: the lens the app renders the scene through from the camera's node.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Camera : public Component {
 public:
  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_orthographic", &Camera::_orthographic)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_nearClip", &Camera::_nearClip)
        .Field("_farClip", &Camera::_farClip)
        .Field("_backgroundColor", &Camera::_backgroundColor);
  }

  // Vertical field of view in degrees (perspective).
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool on) { _orthographic = on; }
  // Half the view's height in world units (orthographic).
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  float NearClip() const { return _nearClip; }
  float FarClip() const { return _farClip; }
  Color BackgroundColor() const { return _backgroundColor; }

 private:
  float _fieldOfView = 60;
  bool _orthographic = false;
  float _orthographicSize = 5;
  float _nearClip = 0.3f;
  float _farClip = 1000;
  Color _backgroundColor{0.45f, 0.62f, 0.8f, 1};
};

}  // namespace tc
