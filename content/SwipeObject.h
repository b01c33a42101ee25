// SwipeObject: the "ScreenLine" object, the swipe line that turns the pointer into the two
// markers and the slice dispatch that cuts along them, wired to each other.
#pragma once

#include <memory>

#include "platform/math/math.h"
#include "platform/render/Material.h"

namespace cm {

class Camera;
class MouseSlice;
class SceneObject;
class ScreenLineRenderer;
class Transform;

class SwipeObject {
 public:
  struct Parts {
    /// The orthographic interface camera the on-screen line is drawn in front of.
    Camera* uiCamera = nullptr;
    /// Shown along a counted swipe.
    SceneObject* sliceEffect = nullptr;
    /// The reference object whose forward axis is the depth of every cut.
    SceneObject* slicePlane = nullptr;
    /// Parent of the second piece of every cut.
    Transform* container = nullptr;
    /// The on-screen line's material.
    std::shared_ptr<Material> lineMaterial;
  };
  struct Handles {
    ScreenLineRenderer* line = nullptr;
    MouseSlice* slice = nullptr;
  };

  /// Builds the object with every value set before its behaviours are enabled.
  static Handles Build(const Parts& parts);

  /// The layer of the swipe surface, the only one the swipe rays see.
  static constexpr int kSwipeLayer = 9;
  /// The layer the interface camera draws; the on-screen line lives there.
  static constexpr int kInterfaceLayer = 5;
  /// Width of the on-screen line in the interface camera's units (10 units: the screen's height).
  static constexpr float kLineWidth = 0.12f;
  /// The cut faces: the block's inside (docs/ART.md).
  static constexpr Color kCutFaceColour = Color::FromBytes(255, 233, 184);
  /// Width of the cut preview on the block, world units.
  static constexpr float kPreviewWidth = 0.035f;
};

}  // namespace cm
