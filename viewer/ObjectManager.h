// ObjectManager: a drop-down of prepared objects; the chosen one is shown, as a copy, in a
// container, and the orbit camera turns around it.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshDrawer.h"
#include "platform/widgets/Dropdown.h"

namespace cm {

class CameraOrbit;

class ObjectManager : public BehaviourT<ObjectManager> {
 public:
  /// The objects that can be chosen (templates: they are copied, never shown themselves).
  std::vector<Ref<MeshDrawer>> objects;
  /// The chooser; its value is the index of the chosen object.
  Ref<Dropdown> dropdown;
  /// Parent under which the chosen object is shown.
  Ref<Transform> ObjectContainer;

  /// Fills the drop-down with the objects' names and finds the orbit camera on the interface's
  /// main camera.
  void Setup() override;
  /// Shows the drop-down's current choice in place of whatever the container holds. Raises
  /// "Error: selected object is out of range" when the value is not an index of `objects`.
  void LoadObject();

  CameraOrbit* orbit() const { return cameraOrbit.get(); }

 private:
  Ref<CameraOrbit> cameraOrbit;
};

}  // namespace cm
