#include "app/gl_program.h"

namespace tc {

// The desktop's context is OpenGL 3.3 core, whose GLSL needs no precision.
const char* ShaderPreamble() { return "#version 330 core\n"; }

}  // namespace tc
