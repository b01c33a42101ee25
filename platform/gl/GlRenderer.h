// GlRenderer: draws the scene with OpenGL 3.3 core through libepoxy.
//
// Each frame (the engine's render phase): every enabled camera in depth order clears its target
// and draws the mesh renderers on its culling mask (opaque first, then transparent far to near),
// then line and sprite renderers; the interface canvases are drawn last, in screen pixels, but
// for those ordered below zero, which the main camera draws as its backdrop right after clearing.
// GPU copies of meshes and textures are cached by object and re-uploaded when their version moves.
// All GL calls of the game are in this file pair.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/math.h"

namespace cm {

class Camera;
class Mesh;
class Texture2D;
class RenderTexture;
class Transform;

class GlRenderer : public EngineSystem {
 public:
  GlRenderer() = default;
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Compiles the shaders; needs a current GL context. False with `error` set on failure.
  bool Init(std::string& error);
  void Render() override;
  /// The default frame buffer as a texture (rows bottom-up), e.g. for a screenshot.
  std::shared_ptr<Texture2D> ReadScreen() const;
  /// Triangles drawn in the last frame (for the frame benchmark).
  int trianglesLastFrame() const { return triangles_; }

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = ~0ull;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct GpuTexture {
    std::weak_ptr<Texture2D> texture;
    uint64_t version = ~0ull;
    unsigned id = 0;
  };
  struct GpuTarget {
    std::weak_ptr<RenderTexture> target;
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct FlatVertex {
    Vector3 pos;
    Color color;
    Vector2 uv;
  };

  void DrawCamera(Camera& cam);
  /// The interface canvases: the backdrop ones (sorting order below zero) or the others.
  void DrawCanvases(bool backdrop);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  unsigned TextureId(const std::shared_ptr<Texture2D>& tex);
  GpuTarget* Target(const std::shared_ptr<RenderTexture>& rt);
  void FlushFlat(const Matrix4x4& viewProj, unsigned texture);
  void PushQuad(const Vector3 corners[4], const Vector4& uv, Color color);
  void Sweep();

  unsigned meshProgram_ = 0, flatProgram_ = 0;
  struct MeshUniforms {
    int model = -1, normalMat = -1, color = -1, emission = -1, lit = -1, dissolve = -1, hasTex = -1;
  } mesh_;
  unsigned flatVao_ = 0, flatVbo_ = 0;
  unsigned whiteTexture_ = 0;
  std::vector<FlatVertex> flat_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture2D*, GpuTexture> textures_;
  std::unordered_map<const RenderTexture*, GpuTarget> targets_;
  int triangles_ = 0;
  int frame_ = 0;
};

}  // namespace cm
