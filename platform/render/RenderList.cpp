/*
 * Turns the scene's renderers into lists a backend can draw camera by camera. Gather notes each
 * renderer's kind once, and BuildCamera walks that list for each camera, relying on the kind for
 * its casts. Ribbons and sprites come out as finished world-space triangles, while meshes keep
 * their model matrix and a plain pointer to their material. A CameraPass is emptied before it is
 * filled, so one can be reused from frame to frame.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MeshHolder.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/math/Mesh.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SpriteDrawer.h"

namespace cm {

namespace {
// The range is checked first because shifting by a negative amount or by 32 or more is undefined.
// A mask of 5 lets in layers 0 and 2.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

// Each segment becomes a quad of its own, with nothing added to join them at corners. The vertices
// are in world space whichever space the points are in.
void AddRibbon(const LineRenderer& lr, const Camera& cam, Vector3 camPos, Vector3 camFwd, std::vector<FlatVertex>& out) {
  const auto& pts = lr.positions();
  if (pts.size() < 2) return;
  Color tint = lr.sharedMaterial ? lr.sharedMaterial->color() : Color::white();
  std::vector<Vector3> world(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) world[i] = lr.useWorldSpace ? pts[i] : lr.transform()->LocalToWorld(pts[i]);
  // Added before the segments are counted, so the closing one takes part in the width and colour
  // ramp: 3 points make 2 segments, or 3 when looped.
  if (lr.loop) world.push_back(world.front());
  const size_t segs = world.size() - 1;
  for (size_t i = 0; i < segs; ++i) {
    // The ramp goes by segment number, not by length: with 3 points and widths 0.1 to 0.3, the
    // middle point is 0.2 wide wherever it lies.
    float t0 = static_cast<float>(i) / segs, t1 = static_cast<float>(i + 1) / segs;
    Vector3 a = world[i], b = world[i + 1];
    // Each segment turns its flat side to the viewer.
    Vector3 view = cam.orthographic ? -camFwd : (camPos - (a + b) * 0.5f);
    // At right angles to both the segment and the line of sight. The widths below are halved
    // because the ribbon spreads to both sides of the line.
    Vector3 side = Vector3::Cross(b - a, view).normalized();
    float w0 = Scalar::LerpNoClamp(lr.startWidth, lr.endWidth, t0) * 0.5f;
    float w1 = Scalar::LerpNoClamp(lr.startWidth, lr.endWidth, t1) * 0.5f;
    Color c0 = Color::Lerp(lr.startColor, lr.endColor, t0) * tint;
    Color c1 = Color::Lerp(lr.startColor, lr.endColor, t1) * tint;
    FlatVertex v[4] = {{a - side * w0, c0, {0, 0}}, {b - side * w1, c1, {1, 0}},
                       {b + side * w1, c1, {1, 1}}, {a + side * w0, c0, {0, 1}}};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
}

void AddSprite(const SpriteDrawer& sr, std::vector<QuadBatch>& out) {
  if (!sr.sprite) return;
  Bounds b = sr.sprite->bounds();
  Vector3 mn = b.min(), mx = b.max();
  // Mirrors the picture inside its bounds, not about the object's origin: with x from -1 to 3, the
  // corner that gets uv.x moves to 3 and the other to -1. A single flip also reverses the
  // triangles' winding.
  if (sr.flipX) std::swap(mn.x, mx.x);
  if (sr.flipY) std::swap(mn.y, mx.y);
  Transform* t = sr.transform();
  Vector3 c[4] = {t->LocalToWorld({mn.x, mn.y, 0}), t->LocalToWorld({mx.x, mn.y, 0}),
                  t->LocalToWorld({mx.x, mx.y, 0}), t->LocalToWorld({mn.x, mx.y, 0})};
  RenderList::AddQuad(out, sr.sprite->texture, c, sr.sprite->uv(), sr.color);
}

// A unit square on the ground (x, z in -0.5..0.5), facing up: the contact shadow's quad.
const std::shared_ptr<Mesh>& GroundQuad() {
  // Built on the first call and shared by every shadow, so size and place must come from the model
  // matrix.
  static const std::shared_ptr<Mesh> quad = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "ContactShadow";
    m->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    m->normals.assign(4, Vector3::up());
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
  }();
  return quad;
}

// The shadow's quad under a mesh: its footprint along the two of the object's axes that lie
// most level (the block's mesh stands on its side), a little wider than the mesh, on the ground
// `drop` below the object's origin (a cut that takes the mesh's bottom away leaves the ground
// where it was).
Matrix4x4 ShadowModel(const Matrix4x4& model, const Bounds& b, float drop) {
  constexpr float kSpread = 1.45f;
  auto flat = [](Vector3 v) { return Vector3(v.x, 0, v.z); };
  Vector3 axes[3] = {flat(model.MultiplyVector({b.size().x, 0, 0})), flat(model.MultiplyVector({0, b.size().y, 0})),
                     flat(model.MultiplyVector({0, 0, b.size().z}))};
  // The most upright axis goes last.
  const Vector3 up(0, 1, 0);
  // Normalised first, so a large scale does not pass for steepness: 1 is straight up or down, 0 is
  // level.
  auto steep = [&](int i) {
    return std::fabs(Vector3::Dot(model.MultiplyVector(Vector3(i == 0, i == 1, i == 2)).normalized(), up));
  };
  int last = 0;
  for (int i = 1; i < 3; ++i)
    if (steep(i) > steep(last)) last = i;
  // For an unrotated 2 x 1 x 4 mesh the y axis is last, so ax is 4 * 1.45 = 5.8 along z and az is
  // 2 * 1.45 = 2.9 along x.
  const Vector3 ax = axes[(last + 1) % 3] * kSpread, az = axes[(last + 2) % 3] * kSpread;
  const Vector3 c = model.MultiplyPoint3x4(b.center);
  // Measured from the origin, while the centre above only places the blot sideways.
  const float ground = model.MultiplyPoint3x4(Vector3::zero()).y - drop;
  Matrix4x4 s;
  // The columns are the two footprint axes with world up between them, then the position. The
  // small lift keeps the blot from lying at the same height as the ground: origin 2 and drop 0.5
  // give 1.512.
  s(0, 0) = ax.x, s(1, 0) = 0, s(2, 0) = ax.z;
  s(0, 1) = 0, s(1, 1) = 1, s(2, 1) = 0;
  s(0, 2) = az.x, s(1, 2) = 0, s(2, 2) = az.z;
  s(0, 3) = c.x, s(1, 3) = ground + 0.012f, s(2, 3) = c.z;
  return s;
}

}  // namespace

float RenderList::DissolveAmount(const Material& m) {
  // GetFloat gives 0 for a property that was not set, which would read as fully dissolved.
  return m.HasProperty("_Amount") ? m.GetFloat("_Amount") : 1.0f;
}

bool RenderList::Transparent(const Material& m) {
  // A dissolving piece blends as it fades.
  if (m.shader == "Dissolve") return DissolveAmount(m) < 0.999f || m.color().a < 0.999f;
  return m.shader == "Transparent" || m.shader == "Sprite" || m.shader == "Line" || m.color().a < 0.999f;
}

void RenderList::AddQuad(std::vector<QuadBatch>& batches, const std::shared_ptr<Texture>& texture,
                         const Vector3 c[4], const Vector4& uv, Color color) {
  // A texture with no pixels draws as plain white, like no texture at all.
  const bool usable = texture && texture->width() > 0 && texture->height() > 0;
  const std::shared_ptr<Texture> tex = usable ? texture : nullptr;
  // Only the last batch is tried, since joining an earlier one would change the drawing order:
  // textures A, B, A make three batches.
  if (batches.empty() || batches.back().texture != tex) batches.push_back({tex, {}});
  // x and y of `uv` belong to the first corner, z and w to the one opposite: {0, 0, 0.5, 1} shows
  // the left half of the texture.
  FlatVertex v[4] = {{c[0], color, {uv.x, uv.y}},
                     {c[1], color, {uv.z, uv.y}},
                     {c[2], color, {uv.z, uv.w}},
                     {c[3], color, {uv.x, uv.w}}};
  batches.back().vertices.insert(batches.back().vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void RenderList::Gather(Scene& scene) {
  renderables_.clear();
  scene.ForEachActive([this](Behaviour* b) {
    // Behaviours of other types are passed over.
    if (dynamic_cast<MeshDrawer*>(b))
      renderables_.push_back({b, Kind::Mesh});
    else if (dynamic_cast<LineRenderer*>(b))
      renderables_.push_back({b, Kind::Line});
    else if (dynamic_cast<SpriteDrawer*>(b))
      renderables_.push_back({b, Kind::Sprite});
  });
}

void RenderList::BuildCamera(Camera& cam, CameraPass& out) const {
  out.camera = &cam;
  out.target = cam.targetTexture;
  int w = Screen::width(), h = Screen::height();
  if (cam.targetTexture) {
    w = cam.targetTexture->width();
    h = cam.targetTexture->height();
    // A camera with a target fills all of it; its rect counts only on the screen.
    out.viewport = {0, 0, w, h};
    out.scissor = false;
  } else {
    // The rect is in fractions of the screen and the products are cut toward zero: a width of 0.5
    // on 801 pixels gives 400.
    out.viewport = {static_cast<int>(cam.rect.x * w), static_cast<int>(cam.rect.y * h),
                    static_cast<int>(cam.rect.width * w), static_cast<int>(cam.rect.height * h)};
    out.scissor = true;
  }
  out.clear = cam.clearFlags;
  out.background = cam.backgroundColor;
  out.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  out.position = cam.transform()->position();
  out.forward = cam.transform()->forward();
  out.wireframe = RenderSettings::wireframe;
  out.backdrop.clear();
  out.hasBackdrop = &cam == Camera::main() && !cam.targetTexture;
  if (out.hasBackdrop) BuildCanvases(true, out.backdrop);

  out.opaque.clear();
  out.transparent.clear();
  out.ribbons.clear();
  out.sprites.clear();
  for (const Renderable& r : renderables_) {
    Behaviour* b = r.behaviour;
    // A camera's draw callbacks may have switched renderers off since the gathering.
    if (!b->isShownAndEnabled() || !InMask(cam.cullingMask, b->sceneObject()->layer)) continue;
    switch (r.kind) {
      case Kind::Mesh: {
        auto* mr = static_cast<MeshDrawer*>(b);
        auto* mf = b->sceneObject()->GetBehaviour<MeshHolder>();
        if (!mf || !mf->commonMesh) break;
        Transform* t = mr->transform();
        // Depth along the view direction, not distance, so objects level with each other across
        // the view get the same value.
        const float d = Vector3::Dot(t->position() - out.position, out.forward);
        const Material* m = mr->sharedMaterial.get();
        const Matrix4x4 model = t->localToWorldMatrix();
        // A renderer without a material counts as opaque. Below, a depth of 10 with a sortNearer
        // of 0.5 sorts as 9.5, so it is drawn after one at 10.
        if (m && Transparent(*m))
          out.transparent.push_back({mf->commonMesh, m, model, d - mr->sortNearer});
        else
          out.opaque.push_back({mf->commonMesh, m, model, d});
        // The shadow is blended even under an opaque mesh, so it always goes into the transparent
        // list.
        if (m && RenderSettings::contactShadow && m->GetFloat("_ContactShadow") > 0 && mf->commonMesh->vertexCount() > 0)
          out.transparent.push_back({GroundQuad(), RenderSettings::contactShadow.get(),
                                     ShadowModel(model, mf->commonMesh->bounds, m->GetFloat("_ShadowDrop")),
                                     // Just behind its mesh, so it goes under anything see-through the mesh carries.
                                     d + 0.01f});
        break;
      }
      case Kind::Line:
        AddRibbon(*static_cast<const LineRenderer*>(b), cam, out.position, out.forward, out.ribbons);
        break;
      case Kind::Sprite:
        AddSprite(*static_cast<const SpriteDrawer*>(b), out.sprites);
        break;
    }
  }
  // std::sort promises no order between equal depths, so things that must stack need different
  // ones, as the shadow's extra 0.01 provides.
  std::sort(out.transparent.begin(), out.transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
}

}  // namespace cm
