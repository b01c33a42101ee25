#include "ui/DestroyMeTimed.h"

#include "platform/SceneObject.h"

namespace cm {

void DestroyMeTimed::Start() { StartCoroutine(DestroyAfter(time)); }

Routine DestroyMeTimed::DestroyAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  SceneObject::Destroy(gameObject());
}

}  // namespace cm
