#include "viewer/CameraOrbit.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace cm {

float CameraOrbit::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Scalar::Clamp(angle, min, max);
}

void CameraOrbit::Setup() {
  const Vector3 angles = transform()->eulerAngles();
  rotationYAxis = angles.y;
  // Euler angles read back in [0, 360): a camera looking slightly up reads 350, which the first
  // drag would clamp to the upper pitch limit and flip the view. Taken in (-180, 180] instead.
  rotationXAxis = angles.x > 180 ? angles.x - 360 : angles.x;
  // Physics must not spin the camera.
  if (Rigidbody* body = GetBehaviour<Rigidbody>()) body->freezeRotation = true;
  if (target) fixedPosition = target->position();
}

void CameraOrbit::LateTick() {
  if (!target) return;
  if (Input::ButtonHeld(1)) {
    rotationYAxis += xSpeed * Input::GetAxis("Mouse X") * distance;
    rotationXAxis = ClampAngle(rotationXAxis - ySpeed * Input::GetAxis("Mouse Y"), yMinLimit, yMaxLimit);
  }
  const Quaternion rotation = Quaternion::Euler(rotationXAxis, rotationYAxis, 0);
  distance = Scalar::Clamp(distance - 5 * Input::GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);
  transform()->setRotation(rotation);
  transform()->setPosition(rotation * Vector3(0, 0, -distance) + fixedPosition);
}

}  // namespace cm
