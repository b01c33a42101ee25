// GlRenderer: executes the frame's render list (platform/render/RenderList.h) with OpenGL 3.3 core
// through libepoxy.
//
// Each frame (the engine's render phase): every enabled camera in depth order gets its draw
// callbacks around its pass; a pass clears its target, draws the backdrop canvases when it has
// them, its opaque meshes, its transparent ones, its ribbons and its sprites. The interface
// canvases are drawn last, in screen pixels. On desktop graphics hardware the screen's passes
// and canvases draw into a 4x multisampled frame buffer, resolved onto the screen at the end of
// the frame. With a scene scale below 1 (the browser's adaptive resolution, RenderScale) the
// cameras draw into a smaller frame buffer that is stretched onto the screen, and the interface is
// drawn over it at the screen's own pixels. GPU copies of meshes, textures and render targets
// are kept in their caches (GlMeshCache, GlTextureCache, GlTargetCache); the shader programs in
// GlPrograms. Only the platform/gl files make GL calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/math.h"
#include "platform/render/RenderList.h"

namespace cm {

class GlMeshCache;
class GlPrograms;
class GlTargetCache;
class GlTextureCache;
class Texture;

class GlRenderer : public EngineSystem {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Compiles the shaders; needs a current GL context. False with `error` set on failure.
  bool Init(std::string& error);
  void Render() override;
  /// The default frame buffer as a texture (rows bottom-up), e.g. for a screenshot.
  std::shared_ptr<Texture> ReadScreen() const;
  /// Triangles drawn in the last frame (for the frame benchmark).
  int trianglesLastFrame() const { return triangles_; }
  /// Samples per pixel of what the screen's cameras draw into: 4 where the GL offers it on
  /// graphics hardware, else 0 (drawn straight to the screen). In the browser the canvas itself
  /// is antialiased.
  int screenSamples() const { return samples_; }
  /// Asks for `samples` per pixel (0: none); what the GL cannot do falls back to 0.
  void setScreenSamples(int samples);
  /// The share of the screen's pixels (each way) the cameras draw at, in [0.25, 1]; the
  /// interface always takes the screen's own pixels. Below 1 no multisampling.
  void setSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }

 private:
  void DrawPass(const CameraPass& pass);
  void DrawMesh(const MeshDraw& item);
  /// Screen-pixel quads over the whole screen, no depth.
  void DrawCanvases(const std::vector<QuadBatch>& batches, int width, int height);
  void DrawFlat(const Matrix4x4& viewProj, unsigned texture, const std::vector<FlatVertex>& vertices);
  /// The frame buffer the screen's passes draw into: the multisampled or the scaled one, made or
  /// resized to the screen, or the screen itself (0).
  unsigned ScreenTarget();
  void FreeSceneTarget();
  /// The scene's frame buffer size.
  int SceneWidth() const;
  int SceneHeight() const;

  std::unique_ptr<GlPrograms> programs_;
  std::unique_ptr<GlMeshCache> meshes_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<GlTargetCache> targets_;
  unsigned flatVao_ = 0, flatVbo_ = 0;
  RenderList list_;
  CameraPass pass_;  // kept between frames so its buffers are reused
  std::vector<QuadBatch> overlay_;
  int triangles_ = 0;
  int samples_ = 0;
  float sceneScale_ = 1;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, screenFbo_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  int frame_ = 0;
};

}  // namespace cm
