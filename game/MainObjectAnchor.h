// MainObjectAnchor: a link of the chain main object -> back object -> crown boxes. `child` names
// what hangs on this anchor; an anchor with an empty child is a free end of the chain.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class MainObjectAnchor : public BehaviourT<MainObjectAnchor> {
 public:
  Ref<SceneObject> child;
};

}  // namespace cm
