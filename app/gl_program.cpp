/*
 * Compiles a vertex and a fragment shader behind the platform's preamble, links them and sets the
 * program's uniforms. The static Set calls write to whichever program is in use, so Use has to
 * come before them. The GL context must be current throughout, for the destructor too.
 */
#include "app/gl_program.h"

#include <algorithm>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

namespace tc {

namespace {

// Shaders are written once, in the GLSL that GL 3.3 core and GLES 3.0 share; their own version line
// gives way to the platform's, which also sets the precision GLES asks for.
std::string ForThisPlatform(std::string_view source) {
  // GLSL wants the version line first, so the source's own must go before the preamble is put in
  // front. In "#version 330 core" the newline sits at 17, and 18 characters are removed.
  if (source.starts_with("#version")) source.remove_prefix(std::min(source.size(), source.find('\n') + 1));
  return std::string(ShaderPreamble()) + std::string(source);
}

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  std::string text = ForThisPlatform(source);
  // Points into `text`, which has to live until glShaderSource has copied it.
  const char* lines = text.c_str();
  glShaderSource(shader, 1, &lines, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  glDeleteShader(shader);
  // GL gives no shader the name 0, so Build reads it as failure.
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return false;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  _program = glCreateProgram();
  glAttachShader(_program, vertex);
  glAttachShader(_program, fragment);
  glLinkProgram(_program);
  // An attached shader is only marked here; GL frees it once the program goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (ok) return true;
  char log[2048] = {};
  glGetProgramInfoLog(_program, sizeof(log), nullptr, log);
  if (error) *error = std::string("link: ") + log;
  // The program that failed to link stays in `_program`, and the destructor deletes it.
  return false;
}

GLint GlProgram::Location(const char* name) {
  auto found = _locations.find(name);
  if (found != _locations.end()) return found->second;
  GLint location = glGetUniformLocation(_program, name);
  // A -1 is remembered as well, so a missing name is asked for once; GL ignores values set at -1.
  _locations.emplace(name, location);
  return location;
}

void GlProgram::Set(GLint location, const Mat4& value) {
  // No transposing: glm stores matrices by column, as GL reads them.
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(GLint location, const glm::mat3& value) {
  glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(GLint location, Vec3 value) { glUniform3fv(location, 1, glm::value_ptr(value)); }
void GlProgram::Set(GLint location, Vec4 value) { glUniform4fv(location, 1, glm::value_ptr(value)); }
void GlProgram::Set(GLint location, int value) { glUniform1i(location, value); }
void GlProgram::Set(GLint location, float value) { glUniform1f(location, value); }
void GlProgram::Set(GLint location, Vec2 value) { glUniform2fv(location, 1, glm::value_ptr(value)); }
void GlProgram::Set(GLint location, const Vec4* values, int count) {
  // Reads four floats for each of `count` entries in a row, so `values` must hold that many.
  glUniform4fv(location, count, glm::value_ptr(values[0]));
}

}  // namespace tc
