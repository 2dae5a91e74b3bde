// GlProgram: one linked GLSL program and its uniforms, found by name once.
#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/core/math.h"

namespace tc {

// The first lines of every shader on this platform: the GLSL version, and the precision where the
// language asks for one. Each platform (app/desktop/, app/web/) defines it.
const char* ShaderPreamble();

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with the compiler's log in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(_program); }

  // A uniform's location, looked up once and remembered; -1 when the program has none by that name.
  GLint Location(const char* name);

  // By location, for uniforms set on every draw; by name, for those set now and then.
  static void Set(GLint location, const Mat4& value);
  static void Set(GLint location, const glm::mat3& value);
  static void Set(GLint location, Vec3 value);
  static void Set(GLint location, Vec4 value);
  static void Set(GLint location, int value);
  static void Set(GLint location, float value);
  static void Set(GLint location, Vec2 value);
  // A uniform array of `count` entries.
  static void Set(GLint location, const Vec4* values, int count);
  template <class Value>
  void Set(const char* name, const Value& value) {
    Set(Location(name), value);
  }

 private:
  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _locations;
};

}  // namespace tc
