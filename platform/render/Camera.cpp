/*
 * Converts points between world, viewport and screen space, builds pick rays and matrices, and
 * finds the cameras of the current scene. HalfView supplies the view's half extents at a given
 * distance to both world-viewport conversions, which keeps them inverse to each other; the screen
 * conversions add the camera's rect in pixels on top. OnEnable and OnDisable maintain one
 * process-wide list, which main and allCameras filter down to the current engine's scene.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace cm {

namespace {
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

// A copy is not put in the enabled list; it joins through its own OnEnable.
Camera::Camera(const Camera& o)
    : BehaviourT(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      depth(o.depth),
      cullingMask(o.cullingMask),
      backgroundColor(o.backgroundColor),
      clearFlags(o.clearFlags),
      targetTexture(o.targetTexture),
      rect(o.rect),
      aspect_(o.aspect_) {}

Camera::~Camera() {
  auto& c = enabledCameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void Camera::OnEnable() {
  auto& c = enabledCameras();
  if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
}

void Camera::OnDisable() {
  auto& c = enabledCameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// At least one pixel, so a tiny rect or an empty screen cannot cause a division by zero in aspect
// or ScreenToViewportPoint.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(rect.width * Screen::width()))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(rect.height * Screen::height()))); }

float Camera::aspect() const {
  return aspect_ > 0 ? aspect_ : static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

namespace {
// Half extents of the view at distance d in front of the camera.
Vector2 HalfView(const Camera& c, float d) {
  // With a 90 degree field of view and d = 2, h is 2 * tan(45 degrees) = 2, so the view is 4 units
  // high. An orthographic view has the same size at every distance.
  float h = c.orthographic ? c.orthographicSize : d * std::tan(c.fieldOfView * 0.5f * Deg2Rad);
  return {h * c.aspect(), h};
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector2 half = HalfView(*this, v.z);
  // Maps 0..1 to -1..1 around the view's centre: v.x = 0.75 lands half of half.x to the right. The
  // transform's scale plays no part.
  Vector3 local((v.x * 2 - 1) * half.x, (v.y * 2 - 1) * half.y, v.z);
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Transform* t = transform();
  Vector3 local = Quaternion::Inverse(t->rotation()) * (w - t->position());
  // Behind a perspective camera local.z is negative, which makes the half extents negative too and
  // mirrors x and y. Callers must check the returned z before trusting the position.
  Vector2 half = HalfView(*this, local.z);
  // A point on the camera plane of a perspective camera has no projection; report the centre line.
  float x = half.x != 0 ? local.x / half.x : 0, y = half.y != 0 ? local.y / half.y : 0;
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  // For a rect with x 0.5 and width 0.5 on an 800 pixel wide screen, s.x = 600 gives (600 - 400) /
  // 400 = 0.5.
  return {(s.x - rect.x * Screen::width()) / pixelWidth(), (s.y - rect.y * Screen::height()) / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * pixelWidth() + rect.x * Screen::width(), v.y * pixelHeight() + rect.y * Screen::height(), v.z};
}

Vector3 Camera::WorldToScreen(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorld(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform()->forward());
  // Points from the eye through the near-plane point, so a perspective camera needs a non-zero
  // nearClipPlane; at zero the direction would vanish.
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  float h = orthographicSize, w = h * aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Unit scale keeps a scaled object or parent from stretching the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Camera* Camera::main() {
  if (!Engine::hasCurrent()) return nullptr;
  const Scene* s = &Engine::current().scene();
  Camera* best = nullptr;
  for (Camera* c : enabledCameras()) {
    SceneObject* o = c->sceneObject();
    if (!o || o->scene() != s || !c->isShownAndEnabled() || !o->HasTag("MainCamera")) continue;
    // The list is in enabling order, so the lowest creation index is searched for; switching
    // cameras off and on does not change which one wins.
    if (!best || o->creationIndex() < best->sceneObject()->creationIndex()) best = c;
  }
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> r;
  if (!Engine::hasCurrent()) return r;
  const Scene* s = &Engine::current().scene();
  for (Camera* c : enabledCameras())
    if (c->sceneObject() && c->sceneObject()->scene() == s && c->isShownAndEnabled()) r.push_back(c);
  std::stable_sort(r.begin(), r.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->sceneObject()->creationIndex() < b->sceneObject()->creationIndex();
  });
  return r;
}

}  // namespace cm
