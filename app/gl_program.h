// GlProgram: one linked GLSL program and its uniforms, found by name once.
#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/core/math.h"

namespace tc {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with the compiler's log in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(_program); }

  void Set(const char* name, const Mat4& value);
  void Set(const char* name, const glm::mat3& value);
  void Set(const char* name, Vec3 value);
  void Set(const char* name, Vec4 value);
  void Set(const char* name, int value);

 private:
  GLint Location(const char* name);

  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _locations;
};

}  // namespace tc
