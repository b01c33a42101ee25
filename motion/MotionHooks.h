// MotionHooks: what the motion code needs from game control, without linking to it.
//
// The game sets these once (GameController's set-up is the natural place), before any Start:
//   MotionHooks::startObj         = [] { return GameController::gc->startObj; };
//   MotionHooks::EndLevel         = [] { GameController::gc->EndLevel(); };
//   MotionHooks::controllerObject = [] { return GameController::gc->sceneObject(); };
// An unset startObj or EndLevel hook is a missing game controller: using it throws NullReference,
// which the engine logs before going on with the frame.
#pragma once

#include <functional>

#include "platform/core/Object.h"

namespace cm {

class SceneObject;

struct MotionHooks {
  /// GameController.gc.startObj: the start object; its direct child "Point" begins every path.
  static inline std::function<SceneObject*()> startObj;
  /// GameController.gc.EndLevel(): called by the path follower when the path runs out.
  static inline std::function<void()> EndLevel;
  /// GameController.gc's scene object: the parent of DrawLines' marker objects. When unset,
  /// DrawLines' own object is used (the two share one object in the scene).
  static inline std::function<SceneObject*()> controllerObject;

  static SceneObject* StartObject() {
    if (!startObj) throw NullReference("MotionHooks::startObj is not set (no GameController)");
    return startObj();
  }
  static void CallEndLevel() {
    if (!EndLevel) throw NullReference("MotionHooks::EndLevel is not set (no GameController)");
    EndLevel();
  }
  static void Reset() {
    startObj = nullptr;
    EndLevel = nullptr;
    controllerObject = nullptr;
  }
};

}  // namespace cm
