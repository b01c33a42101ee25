#include "swipe/ScreenLineRenderer.h"

#include "game/GameController.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "ui/UIController.h"

#include <string>

namespace cm {

void ScreenLineRenderer::Setup() {
  dragging = false;
  if (UIController::uic) cam = UIController::uic->mainCamera;
}

void ScreenLineRenderer::Start() {
  // A scene built in code may set up the interface after this object; by the first frame it is.
  if (!cam) cam = Required(UIController::uic, "UIController::uic").mainCamera;
}

bool ScreenLineRenderer::SwipesAllowed() {
  return Required(MainObjMovement::mom, "MainObjMovement::mom").startmove() ||
         Required(GameController::gc, "GameController::gc").tutorialActive;
}

bool ScreenLineRenderer::CastPointer(Vector3 screenPos, Vector3& hitPoint) const {
  Ray ray = cam->ScreenPointToRay(screenPos);
  RayHit hit;
  if (!Physics::Raycast(ray, hit, kRayLength, mask)) return false;
  hitPoint = hit.point;
  return true;
}

void ScreenLineRenderer::PlaceMarker(Ref<Transform>& marker, const char* name, Vector3 point) const {
  if (!marker) marker = SceneObject::Create(name, cam->transform())->transform();
  marker->setPosition(point);
}

void ScreenLineRenderer::FrameTick() {
  const Vector3 pointer = Input::pointerPosition();

  // Press: only taken while idle, so a second touch during a drag is ignored. A press the
  // interface already took (a button) does not also start a swipe.
  if (!dragging && Input::ButtonPressed(0) && !Input::primaryConsumed() && TakesSwipes()) {
    Vector3 hit;
    if (CastPointer(pointer, hit)) PlaceMarker(startT, "startT", hit);
    // A miss still starts the drag; the start marker of an earlier swipe is then used.
    dragging = true;
    lrStart = pointer;
  }

  // Drag, including the press frame.
  if (dragging) {
    Vector3 hit;
    if (CastPointer(pointer, hit)) PlaceMarker(endT, "endT", hit);
    lrEnd = pointer;
    if (Input::ButtonReleased(0)) Release();
  }

  // The on-screen line, one unit in front of the interface camera.
  if (lr) {
    if (dragging && TakesSwipes() && uicam) {
      if (lr->positionCount() != 2) lr->setPositionCount(2);
      lr->SetPosition(0, ScreenPointToCameraOrographic(uicam, lrStart) + Vector3(0, 0, 1));
      lr->SetPosition(1, ScreenPointToCameraOrographic(uicam, lrEnd) + Vector3(0, 0, 1));
    } else {
      lr->setPositionCount(0);
    }
  }
}

void ScreenLineRenderer::Release() {
  dragging = false;
  if (!startT || !endT) return;
  const Vector3 s = startT->position();
  const Vector3 e = endT->position();
  if (Vector3::Distance(s, e) > sensitivity) {
    if (sliceEffecrt) {
      Transform* fx = sliceEffecrt->transform();
      fx->setRotation(Quaternion::FromToRotation(Vector3::right(), s - e));
      fx->setPosition((s + e) / 2.0f);
      sliceEffecrt->SetShown(true);
    }
    if (!OnLineDrawn.empty()) RaiseLineDrawn();
  } else {
    SceneObject::Destroy(startT->sceneObject());
    SceneObject::Destroy(endT->sceneObject());
    // The objects go at the end of the frame; forget them now so the next hits make new ones.
    startT.reset();
    endT.reset();
  }
}

void ScreenLineRenderer::RaiseLineDrawn() {
  // The marker's world x and y are read as viewport coordinates; the dispatcher does not use
  // these arguments, it reads the markers directly.
  const Vector3 s = startT->position();
  const Vector3 e = endT->position();
  Ray startRay = cam->ViewportPointToRay(Vector3(s.x, s.y, 0));
  Ray endRay = cam->ViewportPointToRay(Vector3(e.x, e.y, 0));
  const float near = cam->nearClipPlane;
  OnLineDrawn(startRay.GetPoint(near), endRay.GetPoint(near), endRay.direction);
}

Vector3 ScreenLineRenderer::ScreenPointToCameraOrographic(Camera* pCam, Vector3 pPoint) const {
  const float h = static_cast<float>(Screen::height());
  const float s = pCam->orthographicSize;
  const float a = pCam->aspect();
  const Vector3 c = pCam->transform()->position();
  return c + Vector3(2 * s * pPoint.x / h - s * a, 2 * s * pPoint.y / h - s, 2 * s * pPoint.z / h);
}

}  // namespace cm
