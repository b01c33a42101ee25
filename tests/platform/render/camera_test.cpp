/*
 * Checks the camera's conversions between world, screen and viewport space, then how cameras are
 * looked up. The conversion tests run once per projection kind on a 1080 x 1920 screen: one sends
 * pixels out as rays and back again, the other compares chosen world points with the frustum's
 * edges. The lookup test builds its own engine and hides a camera to see the choice move on.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace cm {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The parameter is the camera's orthographic flag. The engine is a member, so each test starts
// with a fresh scene.
class CameraTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { Screen::SetSize(1080, 1920); }
  Engine engine;
};

TEST_P(CameraTest, ScreenPointToRayAndWorldToScreenAreInverse) {
  SceneObject* o = engine.scene().Create("Cam");
  auto* cam = o->AddBehaviour<Camera>();
  cam->orthographic = GetParam();
  cam->orthographicSize = 7;
  cam->fieldOfView = 50;
  o->transform()->setPosition(Vector3(3, 10, -8));
  o->transform()->setEulerAngles(Vector3(35, -20, 5));
  const Vector2 pixels[] = {{0, 0}, {540, 960}, {1079, 1919}, {100, 1700}, {900, 50}};
  for (Vector2 px : pixels) {
    SCOPED_TRACE(px);
    Ray r = cam->ScreenPointToRay(Vector3(px.x, px.y, 0));
    EXPECT_NEAR(r.direction.magnitude(), 1, 1e-5f);
    // Distance 0 is the ray's own origin on the near plane, so the round trip is also tested at
    // the smallest depth the camera shows.
    for (float d : {0.0f, 4.0f, 25.0f}) {
      Vector3 w = r.GetPoint(d);
      Vector3 s = cam->WorldToScreen(w);
      EXPECT_NEAR(s.x, px.x, 0.05f);
      EXPECT_NEAR(s.y, px.y, 0.05f);
      // ...and the screen point with its depth comes back to the same world point.
      ExpectNear(cam->ScreenToWorld(s), w, 1e-3f);
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(r.origin - o->transform()->position(), o->transform()->forward()), cam->nearClipPlane, 1e-4f);
  }
}

TEST_P(CameraTest, ScreenOriginIsBottomLeftAndEdgesMatchTheFrustum) {
  SceneObject* o = engine.scene().Create("Cam");
  auto* cam = o->AddBehaviour<Camera>();
  cam->orthographic = GetParam();
  cam->orthographicSize = 4;
  cam->fieldOfView = 90;
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
  EXPECT_EQ(cam->pixelWidth(), 1080);
  EXPECT_EQ(cam->pixelHeight(), 1920);
  // Camera at the origin looking down +z: up is +y on screen, right is +x.
  ExpectNear(cam->WorldToScreen(Vector3(0, 0, 4)), Vector3(540, 960, 4), 1e-3f);
  // Orthographic size 4 is the half height at any depth; a 90 degree field of view gives tan(45) *
  // 4 = 4 at this depth only.
  Vector3 top = cam->WorldToScreen(Vector3(0, 4, 4));  // half height at d=4 for both kinds
  ExpectNear(top, Vector3(540, 1920, 4), 1e-2f);
  Vector3 right = cam->WorldToScreen(Vector3(4 * cam->aspect(), 0, 4));
  ExpectNear(right, Vector3(1080, 960, 4), 1e-2f);
  ExpectNear(cam->WorldToViewportPoint(Vector3(-4 * cam->aspect(), -4, 4)), Vector3(0, 0, 4), 1e-4f);
  Ray corner = cam->ViewportPointToRay(Vector3(1, 1, 0));
  if (GetParam()) {
    ExpectNear(corner.direction, Vector3::forward(), 1e-6f);
  } else {
    // At depth 1 the 90 degree frustum is 1 high and aspect wide from its middle, which gives the
    // corner's direction before normalizing.
    ExpectNear(corner.direction, Vector3(cam->aspect(), 1, 1).normalized(), 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraTest, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Orthographic" : "Perspective"; });

TEST(CameraLookup, MainIsTheFirstEnabledMainCamera) {
  Engine engine;
  auto make = [&](const char* name, const char* tag) {
    SceneObject* o = engine.scene().Create(name);
    o->tag = tag;
    return o->AddBehaviour<Camera>();
  };
  Camera* ui = make("UI", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = make("First", "MainCamera");
  Camera* second = make("Second", "MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->sceneObject()->SetShown(false);
  EXPECT_EQ(Camera::main(), second);
  ui->depth = 5;
  // The hidden camera is left out, and ui comes last through its depth of 5 although it was
  // created first.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, ui}));
}

}  // namespace
}  // namespace cm
