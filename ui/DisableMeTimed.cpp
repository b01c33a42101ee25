#include "ui/DisableMeTimed.h"

#include "platform/SceneObject.h"

namespace cm {

void DisableMeTimed::OnEnable() { StartCoroutine(DisableAfter(time)); }

Routine DisableMeTimed::DisableAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  gameObject()->SetActive(false);
}

}  // namespace cm
