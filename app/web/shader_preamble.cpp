#include "app/gl_program.h"

namespace tc {

// WebGL 2 is GLSL ES 3.00, which gives fragment shaders no default float precision; high precision
// keeps the world's positions as exact as on the desktop (every WebGL 2 device has it).
const char* ShaderPreamble() { return "#version 300 es\nprecision highp float;\nprecision highp int;\n"; }

}  // namespace tc
