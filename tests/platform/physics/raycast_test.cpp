#include <gtest/gtest.h>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "tests/platform/physics/PhysicsScenes.h"

namespace cm {
namespace {

class RaycastTest : public ::testing::Test {
 protected:
  Engine engine;
  BulletPhysics physics{engine};

  // A unit box facing the ray at distance z (its near face at z - 0.5).
  SceneObject* Box(const char* name, float z, int layer, bool trigger = false) {
    SceneObject* o = engine.scene().Create(name);
    o->layer = layer;
    o->transform()->setPosition(Vector3(0, 0, z));
    o->AddBehaviour<BoxCollider>()->isTrigger = trigger;
    return o;
  }
};

TEST_F(RaycastTest, LayerMaskAndMaximumDistance) {
  Box("Near", 3, 0);
  SceneObject* swipe = Box("Swipe", 6, 9, /*trigger=*/true);  // triggers are hit too
  Box("Far", 9, 9);
  const Ray ray(Vector3(0, 0, 0), Vector3::forward());
  struct Case {
    float maxDistance;
    int mask;
    const char* expected;  // null: no hit
    float distance;
  } cases[] = {
      {10, 1 << 9, "Swipe", 5.5f}, {10, ~0, "Near", 2.5f}, {5.4f, 1 << 9, nullptr, 0},
      {5.6f, 1 << 9, "Swipe", 5.5f}, {10, 1 << 3, nullptr, 0}, {2.4f, ~0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxDistance << " mask " << c.mask);
    RayHit hit;
    bool got = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->sceneObject()->name, c.expected);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  }
  // A moved or switched-off collider is seen at once, without waiting for a step.
  swipe->transform()->setPosition(Vector3(0, 0, 4));
  RayHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit, 10, 1 << 9));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  swipe->SetShown(false);
  ASSERT_TRUE(Physics::Raycast(ray, hit, 10, 1 << 9));
  EXPECT_EQ(hit.collider->sceneObject()->name, "Far");
}

TEST_F(RaycastTest, CameraRayHitsAWallMeshAndRotatedScaledShapes) {
  SceneObject* wall = scenes::MakeWall(engine.scene(), Vector3(0, 0, 10));
  wall->layer = 9;
  SceneObject* camObj = engine.scene().Create("Cam");
  auto* cam = camObj->AddBehaviour<Camera>();
  RayHit hit;
  // Through the hole: nothing; on the wall's band: a hit on its front face.
  EXPECT_FALSE(Physics::Raycast(cam->ViewportPointToRay(Vector3(0.5f, 0.5f, 0)), hit, 100, 1 << 9));
  Vector3 band = cam->WorldToScreen(Vector3(0, 1.2f, 9.75f));
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(band), hit, 100, 1 << 9));
  EXPECT_EQ(hit.collider->sceneObject(), wall);
  EXPECT_NEAR(hit.point.y, 1.2f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.75f, 1e-3f);

  // Scale and rotation of the object reach the shape: a sphere of radius 0.5 scaled by 4,
  // centre offset (0, 0, -1) scaled and turned by 180 degrees about y lands at z = 20 + 4.
  SceneObject* ball = engine.scene().Create("Ball");
  ball->transform()->setPosition(Vector3(0, 0, 20));
  ball->transform()->setLocalScale(Vector3(4, 4, 4));
  ball->transform()->setEulerAngles(Vector3(0, 180, 0));
  ball->AddBehaviour<SphereCollider>()->center = Vector3(0, 0, -1);
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 0, 0), Vector3::forward()), hit, 100, 1));
  EXPECT_NEAR(hit.distance, 22.0f, 1e-3f);
}

TEST(RaycastNoWorld, MissesWithoutAWorld) {
  Engine engine;
  engine.scene().Create("Box")->AddBehaviour<BoxCollider>();
  RayHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 0, -5), Vector3::forward()), hit, 100));
}

}  // namespace
}  // namespace cm

namespace cm {
namespace {

TEST(ColliderBounds, FollowTheWorldTransformWithScale) {
  Engine engine;
  SceneObject* parent = engine.scene().Create("Parent");
  parent->transform()->setPosition(Vector3(10, 0, 0));
  parent->transform()->setLocalScale(Vector3(2, 2, 2));
  SceneObject* o = engine.scene().Create("Box", parent->transform());
  o->transform()->setLocalPosition(Vector3(0, 1, 0));
  o->transform()->setLocalEulerAngles(Vector3(0, 90, 0));
  auto* box = o->AddBehaviour<BoxCollider>();
  box->center = Vector3(1, 0, 0);
  box->size = Vector3(2, 1, 4);
  Bounds b = box->bounds();
  // Turned 90 degrees about y: local x runs along world -z, local z along world x; all doubled.
  EXPECT_NEAR(b.center.x, 10, 1e-4f);
  EXPECT_NEAR(b.center.y, 2, 1e-4f);
  EXPECT_NEAR(b.center.z, -2, 1e-4f);
  EXPECT_NEAR(b.size().x, 8, 1e-4f);
  EXPECT_NEAR(b.size().y, 2, 1e-4f);
  EXPECT_NEAR(b.size().z, 4, 1e-4f);
}

}  // namespace
}  // namespace cm
