// DrawBounds: the yellow wire box of its object's mesh bounds, in the object's frame.
//
// Debug drawing only: OnDebugDraw adds the twelve edges to DebugLines, which records nothing
// unless debug drawing is on; the game's scene carries no DrawBounds.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Ref.h"

namespace cm {

class DrawBounds : public BehaviourT<DrawBounds> {
 public:
  void OnDebugDraw();

 private:
  /// Found on first use.
  Ref<MeshHolder> filter;
  bool looked_ = false;
};

}  // namespace cm
