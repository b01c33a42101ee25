// MainObjectAndLane: the block the player cuts and the lane ahead of it. It makes a fresh block
// with its back object (the bar whose length shows the score), rebuilds the lane and its outline
// at the next gate from the block's shape after every cut, and at the level's end drops a copy
// of the block onto the result screen.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class GameController;
class Mesh;

class MainObjectAndLane {
 public:
  void MakeNewMainObject(GameController& game);
  /// Without a mesh the lane follows the main object's current mesh.
  void CreateLaneParent(GameController& game, const Mesh* mesh);
  void MakeDropObject(GameController& game);
  /// Shows the block's look under `holder` (its meshes and materials only) where the block stands.
  static void ShowBlockLook(const GameController& game, SceneObject* holder);

  SceneObject* dropObject() const { return finalGameObjectOld.get(); }

 private:
  Ref<SceneObject> finalGameObjectOld;  ///< the drop copy made at the last level end
};

}  // namespace cm
