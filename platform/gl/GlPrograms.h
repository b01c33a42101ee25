// GlPrograms: the two shader programs and the places of their uniforms, looked up once.
//   mesh: lit or unlit meshes with a model matrix, material colour, emission, highlight, dissolve,
//         fog;
//   flat: vertex-coloured, optionally textured triangles (ribbons, sprites, canvas quads).
// Needs a current GL context for its whole life.
#pragma once

#include <string>

namespace cm {

class GlPrograms {
 public:
  struct MeshUniforms {
    int viewProj = -1, model = -1, normalMat = -1, color = -1, emission = -1, lit = -1, dissolve = -1, hasTex = -1,
        tex = -1, lightDir = -1, lightColor = -1, skyColor = -1, groundColor = -1, specular = -1, cameraPos = -1, fogMode = -1, fogColor = -1,
        fogParams = -1, pattern = -1, color2 = -1, patternScale = -1;
  };
  struct FlatUniforms {
    int viewProj = -1, hasTex = -1, tex = -1;
  };

  GlPrograms() = default;
  ~GlPrograms();
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;

  /// Compiles and links both programs; false with `error` set on failure.
  bool Build(std::string& error);

  unsigned mesh = 0, flat = 0;
  MeshUniforms meshU;
  FlatUniforms flatU;
};

}  // namespace cm
