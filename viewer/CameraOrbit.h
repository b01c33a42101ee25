// CameraOrbit: turns and zooms its camera around a fixed centre with the mouse.
//
// The centre is the target's position at set-up and does not follow later targets: a target is
// only needed for the camera to move at all. Holding the secondary button turns (the yaw step
// grows with the distance, so a drag sweeps about the same arc on screen at any zoom); the wheel
// moves the camera in and out between distanceMin and distanceMax.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/math.h"

namespace cm {

class CameraOrbit : public BehaviourT<CameraOrbit> {
 public:
  /// The object orbited; without it the camera stays where it is.
  Ref<Transform> target;
  /// Current distance from the centre, world units.
  float distance = 2;
  /// Turning factors: degrees per unit of the "Mouse X" / "Mouse Y" axes (yaw also per unit of distance).
  float xSpeed = 5;
  float ySpeed = 5;
  /// Pitch limits, degrees.
  float yMinLimit = -90;
  float yMaxLimit = 90;
  /// Zoom limits, world units.
  float distanceMin = 2;
  float distanceMax = 10;

  void Setup() override;
  void LateTick() override;

  /// Brings an angle beyond one turn back by one turn, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

  Vector3 centre() const { return fixedPosition; }
  float yaw() const { return rotationYAxis; }
  float pitch() const { return rotationXAxis; }

 private:
  Vector3 fixedPosition;
  float rotationYAxis = 0;
  float rotationXAxis = 0;
};

}  // namespace cm
