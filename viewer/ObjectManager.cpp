/*
 * Fills the drop-down in the order of `objects`, so its value indexes them directly; Setup must
 * run before LoadObject, which retargets the camera found there.
 */
#include "viewer/ObjectManager.h"

#include <stdexcept>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "ui/UIController.h"
#include "viewer/CameraOrbit.h"

namespace cm {

void ObjectManager::Setup() {
  // Leftover options would shift the indices away from `objects`.
  dropdown->ClearOptions();
  std::vector<std::string> names;
  for (const Ref<MeshDrawer>& r : objects) names.push_back(r->sceneObject()->name);
  dropdown->AddOptions(names);
  cameraOrbit = Required(UIController::uic, "UIController::uic").mainCamera->GetBehaviour<CameraOrbit>();
}

void ObjectManager::LoadObject() {
  const int idx = dropdown->value;
  // With three objects, 0 to 2 pass; a bad value throws before the container is emptied.
  if (idx < 0 || idx >= static_cast<int>(objects.size()))
    throw std::out_of_range("Error: selected object is out of range");
  // Loops over a copy of the child list, since destroying children may alter the original.
  for (Transform* child : std::vector<Transform*>(ObjectContainer->children())) SceneObject::Destroy(child->sceneObject());
  SceneObject* copy = SceneObject::CopyTemplate(objects[idx]->sceneObject(), ObjectContainer.get());
  cameraOrbit->target = copy->transform();
}

}  // namespace cm
