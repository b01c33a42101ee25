/*
 * Compiles and links the mesh and flat programs and looks up their uniform locations once, so
 * drawing code need not query them by name. Build needs a current GL context, and so does the
 * destructor when a program exists. A failed step passes 0 up through Link, and Build returns
 * false with the GL log in error.
 */
#include "platform/gl/GlPrograms.h"

#include <epoxy/gl.h>

#include "platform/gl/GlShaders.h"

namespace cm {

namespace {
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are attached, so GL only marks them for deletion and releases them along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    return 0;
  }
  return p;
}
}  // namespace

GlPrograms::~GlPrograms() {
  if (mesh) glDeleteProgram(mesh);
  if (flat) glDeleteProgram(flat);
}

// If the flat program fails, the mesh program stays in its field and the destructor deletes it.
bool GlPrograms::Build(std::string& error) {
  mesh = Link(glsl::kMeshVS, glsl::kMeshFS, error);
  if (!mesh) return false;
  flat = Link(glsl::kFlatVS, glsl::kFlatFS, error);
  if (!flat) return false;
  auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  // Locations fill the fields by position, so this order must match the declaration. A name the
  // linked program does not use gives -1, which glUniform calls ignore.
  meshU = {u(mesh, "uViewProj"), u(mesh, "uModel"),     u(mesh, "uNormalMat"), u(mesh, "uColor"),
           u(mesh, "uEmission"), u(mesh, "uLit"),       u(mesh, "uDissolve"),  u(mesh, "uHasTex"),
           u(mesh, "uTex"),      u(mesh, "uLightDir"),  u(mesh, "uLightColor"), u(mesh, "uSkyColor"),
           u(mesh, "uGroundColor"), u(mesh, "uSpecular"), u(mesh, "uCameraPos"), u(mesh, "uFogMode"), u(mesh, "uFogColor"),  u(mesh, "uFogParams"),
           u(mesh, "uPattern"), u(mesh, "uColor2"), u(mesh, "uPatternScale")};
  flatU = {u(flat, "uViewProj"), u(flat, "uHasTex"), u(flat, "uTex")};
  return true;
}

}  // namespace cm
