// MainObjectAnchor: a link of the chain main object -> back object -> crown boxes. `child` names
// what hangs on this anchor; an anchor with an empty child is a free end of the chain.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace cm {

class MainObjectAnchor : public BehaviourT<MainObjectAnchor> {
 public:
  Ref<SceneObject> child;
};

}  // namespace cm
