#include "ui/LateDestroy.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshDrawer.h"

namespace cm {

float LateDestroy::Remaining(float t, float duration) {
  if (!(duration > 0)) return 0;
  return std::clamp(1.0f - t / duration, 0.0f, 1.0f);
}

void LateDestroy::Start() {
  // The piece keeps its colours (it was part of the block a moment ago); only the shader changes
  // so it can dissolve. Its own instances: the block's shared material must stay as it is.
  for (MeshDrawer* r : sceneObject()->GetBehavioursInChildren<MeshDrawer>(true)) {
    Material* m = r->material();
    m->shader = "Dissolve";
    m->SetFloat("_Amount", 1);
    faded_.push_back({Ref<Renderer>(r), m->color().a});
  }
  if (leaveParent) transform()->SetParent(nullptr, true);
  Rigidbody* body = sceneObject()->AddBehaviour<Rigidbody>();
  body->velocity = velocity;
  body->angularVelocity = spin;
}

void LateDestroy::FrameTick() {
  t += Time::deltaTime();
  const float left = Remaining(t, duration);
  for (Faded& f : faded_) {
    if (!f.renderer) continue;
    Material* m = f.renderer->material();
    m->SetFloat("_Amount", left);
    Color c = m->color();
    c.a = f.alpha * left;
    m->setColor(c);
  }
  if (t > duration) SceneObject::Destroy(sceneObject());
}

}  // namespace cm
