// RenderList: what a frame draws, taken from the scene without any graphics library, for a
// rendering backend to execute as it stands.
//
// Gather() takes the enabled renderers of the scene once per frame, in scene order. For each camera
// BuildCamera() then fills a CameraPass: its target and viewport, how it clears, its opaque meshes
// (scene order), its transparent meshes (far to near along the camera's forward axis), the line
// renderers as camera-facing ribbons, and its sprites; all on the camera's culling mask. Canvases
// come apart as screen-pixel quads in drawing order: the ones ordered below zero are the main
// camera's backdrop (drawn right after its clear), the others go over every camera.
//
// Pointers in a list (camera, materials) stay valid until the frame's destroys are applied: build
// and execute a list within one render phase.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/Camera.h"

namespace cm {

class Behaviour;
class Material;
class Mesh;
class Scene;
class Texture;

/// A vertex of the flat (unlit, vertex-coloured) geometry: ribbons, sprites, canvas quads.
struct FlatVertex {
  Vector3 pos;
  Color color;
  Vector2 uv;
};

/// Flat triangles drawn with one texture; a null texture draws plain white.
struct QuadBatch {
  std::shared_ptr<Texture> texture;
  std::vector<FlatVertex> vertices;  ///< six per quad: two triangles
};

/// One mesh renderer as a camera sees it.
struct MeshDraw {
  std::shared_ptr<Mesh> mesh;
  const Material* material = nullptr;  ///< null: the default material
  Matrix4x4 model;
  float depth = 0;  ///< distance of the object's origin along the camera's forward axis
};

/// A pixel rectangle, origin bottom left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

/// Everything one camera draws, in the order it is drawn.
struct CameraPass {
  Camera* camera = nullptr;
  std::shared_ptr<RenderTarget> target;  ///< null: the screen
  PixelRect viewport;
  bool scissor = false;  ///< clip to the viewport (on the screen only)
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background;
  Matrix4x4 viewProj;
  Vector3 position, forward;
  bool wireframe = false;
  bool hasBackdrop = false;         ///< the main camera on the screen: draws `backdrop` after its clear
  std::vector<QuadBatch> backdrop;  ///< canvases ordered below zero, in screen pixels
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;  ///< far to near
  std::vector<FlatVertex> ribbons;    ///< line renderers, untextured
  std::vector<QuadBatch> sprites;
};

class RenderList {
 public:
  /// Whether meshes with this material blend, so draw after the opaque ones, far to near.
  static bool Transparent(const Material& m);
  /// How much of a dissolve material's mesh is left: its "_Amount", 1 (whole) when it has none.
  static float DissolveAmount(const Material& m);

  /// Takes the active renderers of `scene` in scene order; call once per frame.
  void Gather(Scene& scene);
  /// What `camera` draws of the gathered renderers (those still enabled), into `out`.
  void BuildCamera(Camera& camera, CameraPass& out) const;
  /// The interface canvases, as screen-pixel quads in drawing order: the backdrop ones (sorting
  /// order below zero) or the others; open drop-down lists go last, over everything.
  static void BuildCanvases(bool backdrop, std::vector<QuadBatch>& out) {
    out.clear();
    if (canvasBuilder) canvasBuilder(backdrop, out);
  }
  /// Installed by the widgets once a canvas or a pressable widget exists; null: nothing to draw.
  static inline void (*canvasBuilder)(bool backdrop, std::vector<QuadBatch>& out) = nullptr;

  /// Appends a quad (corners bottom-left, bottom-right, top-right, top-left) to the last batch
  /// when it has the same texture, else to a new one.
  static void AddQuad(std::vector<QuadBatch>& batches, const std::shared_ptr<Texture>& texture,
                      const Vector3 corners[4], const Vector4& uv, Color color);

 private:
  enum class Kind { Mesh, Line, Sprite };
  struct Renderable {
    Behaviour* behaviour;
    Kind kind;
  };
  std::vector<Renderable> renderables_;
};

}  // namespace cm
