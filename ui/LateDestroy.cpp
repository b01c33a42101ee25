#include "ui/LateDestroy.h"

#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace cm {

void LateDestroy::Start() {
  if (auto* renderer = GetBehaviour<Renderer>()) renderer->material()->setColor(Color(1, 0, 0, 1));
  sceneObject()->AddBehaviour<Rigidbody>();
}

void LateDestroy::FrameTick() {
  t += Time::deltaTime();
  if (t > duration) SceneObject::Destroy(sceneObject());
}

}  // namespace cm
