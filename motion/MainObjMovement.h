// MainObjMovement: the path follower on the mover. It orders the level's path points into a
// nearest-neighbour chain from the start point, heads from point to point at `speed`, swings
// around a pivot at each turn point, and ends the level when the path runs out.
//
// Reaches game control through MotionHooks (startObj, EndLevel).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "motion/Circle.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/math/Mesh.h"

namespace cm {

class MainObjMovement : public SingleInstance<MainObjMovement> {
 public:
  static inline MainObjMovement*& mom = Slot();
  /// `mom`, or NullReference when no follower exists.
  static MainObjMovement& Instance();

  /// Copied to make each turn pivot.
  Ref<SceneObject> centarObj;
  /// The pivot of the turn in progress.
  Ref<SceneObject> cObj;
  float speed = 1;
  int kidstep = 0;
  std::vector<Ref<Transform>> tempkids;
  std::vector<Ref<Transform>> targetkids;
  Ref<SceneObject> target;
  /// The look-ahead point's object chosen on the latest arrival (nothing reads it).
  Ref<SceneObject> lookat;
  bool rotating = false;
  Vector3 startPoz{0, 0, -13};
  Vector3 center;
  int dir = -1;
  Ref<Circle> circle;
  /// Read only by the debug key X.
  std::shared_ptr<Mesh> currentMesh;

  bool startmove() const { return _startmove; }
  /// Logs "<color=orange>StartMove: </color>True" or "...False".
  void setStartmove(bool on);

  void Start() override;
  void FrameTick() override;

  /// Rebuilds the path from every object tagged "ElPoints" (after each level build).
  void PopulateList();
  void SortPathObjects();
  /// Takes the point of `tempkids` nearest to `from` out of the list; first wins ties.
  Transform* GetClosestEnemy(Vector3 from);
  void FlyBaby();
  void RotateCobj();
  /// Logs the x of every vertex of currentMesh, then its bounds.
  void FindExtremeXZ();

  /// Turn centre and sense for entry `e`, exit `x` and corner code `code`; false for an unknown
  /// code (the centre is then (0, e.y, 0) and the sense is left as it was).
  static bool TurnFor(const std::string& code, bool entryEndsWithR, Vector3 e, Vector3 x, Vector3& centre,
                      int& sense);

 private:
  Transform* PathPoint(int i) const;
  void SetLookAhead(int i, bool remember);
  void BeginTurn(Transform* entry);

  bool _startmove = false;
};

}  // namespace cm
