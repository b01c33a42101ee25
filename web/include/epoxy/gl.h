// In the browser the GL entry points are WebGL 2's, linked directly: no loader is needed, and
// this header stands in for the desktop loader's so the renderer compiles unchanged.
#pragma once

#include <GLES3/gl3.h>

// WebGL has no polygon modes, so wireframe draws fill there.
#ifndef GL_FILL
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#endif
inline void glPolygonMode(GLenum, GLenum) {}
