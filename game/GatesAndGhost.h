// GatesAndGhost: the level's gates and the ghost in the next one. The gates are mounted on their
// elements' portal points while the level is built, then put in path order and turned to face
// the way the block comes. The ghost is a copy of the block's shape as it is now, placed inside
// the next gate, whose contacts tell ahead of time whether the block would pass.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class GameController;
class Transform;

class GatesAndGhost {
 public:
  void CreatePortal(GameController& game, SceneObject* go, const std::string& type);
  void SortPortals(GameController& game);
  void RotatePortals(GameController& game);
  void CreateDetectionObject(GameController& game);
  /// The path follower's current path order, as transforms.
  static std::vector<Transform*> PathOrder();

  SceneObject* ghost() const { return detectionObject.get(); }
  int ghostCount() const { return ghostObjcount; }

 private:
  Ref<SceneObject> detectionObject;
  int ghostObjcount = 0;  ///< ghosts made since the app started; numbers their names
};

}  // namespace cm
