#include "motion/WallFade.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshDrawer.h"

namespace cm {

namespace {
// Sets the alpha of the renderer's colour, making its own material only once it must differ from
// the shared one.
void SetAlpha(Renderer* r, float a) {
  Color c = r->sharedMaterial ? r->sharedMaterial->color() : Color::white();
  if (std::fabs(c.a - a) < 1e-3f) return;
  c.a = a;
  r->material()->setColor(c);
}
}  // namespace

float WallFade::Opacity(float past, float from, float to) {
  if (to <= from) return past < from ? 1.0f : 0.0f;
  const float u = std::clamp((past - from) / (to - from), 0.0f, 1.0f);
  return 1.0f - u * u * (3 - 2 * u);
}

void WallFade::LateTick() {
  if (!target) return;
  const Vector3 eye = transform()->position();
  Vector3 ahead = target->position() - eye;
  ahead.y = 0;
  if (ahead.magnitude() < 1e-4f) return;
  ahead = ahead.normalized();
  const Vector3 side = Vector3::Cross(Vector3::up(), ahead);
  const Vector3 at = target->position();
  const auto fade = [&](Renderer* r, Vector3 where) {
    if (std::fabs(Vector3::Dot(where - eye, side)) > reach) return;
    SetAlpha(r, Opacity(Vector3::Dot(at - where, ahead), fadeFrom, fadeTo));
  };
  // Every frame, without allocating: the scene's walk over its behaviours and the transforms'
  // own child lists.
  // A gate's rim, shadow and hole fade with its walls: everything drawn under a tagged object.
  const auto atWall = [&](Transform* t) {
    for (; t; t = t->parent())
      if (t->sceneObject()->HasTag(wallTag)) return true;
    return false;
  };
  Engine::current().scene().ForEachActive([&](Behaviour* b) {
    if (auto* r = dynamic_cast<MeshDrawer*>(b); r && atWall(r->transform())) fade(r, r->transform()->position());
  });
  const auto fadeTree = [&](auto& self, Transform* t, Vector3 where) -> void {
    if (!t->sceneObject()->isShown()) return;
    if (auto* r = t->sceneObject()->GetBehaviour<MeshDrawer>()) fade(r, where);
    for (Transform* c : t->children()) self(self, c, where);
  };
  for (const Ref<SceneObject>& o : also)
    if (o && o->isShownInTree()) fadeTree(fadeTree, o->transform(), o->transform()->position());
}

}  // namespace cm
