/*
 * Runs bodies through the engine's frame loop and compares where they end up with motion worked
 * out by hand. Each test builds an Engine, then a BulletPhysics on it, makes bodies in the
 * engine's scene and runs frames of 0.02 s before it reads positions and velocities back. The
 * cases cover gravity, a body added and removed while frames run, and an impulse set against a
 * force.
 */
#include <gtest/gtest.h>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace cm {
namespace {

TEST(RigidbodyTest, DynamicBodiesFallAndOthersStay) {
  Engine engine;
  BulletPhysics physics(engine);
  struct Case {
    const char* name;
    bool kinematic, gravity;
    bool falls;
  } cases[] = {{"dynamic", false, true, true}, {"kinematic", true, true, false}, {"weightless", false, false, false}};
  std::vector<SceneObject*> objs;
  for (const Case& c : cases) {
    SceneObject* o = engine.scene().Create(c.name);
    // The three boxes all start at the origin and overlap. As triggers they don't push each other
    // apart, so y depends on gravity alone.
    o->AddBehaviour<BoxCollider>()->isTrigger = true;
    auto* rb = o->AddBehaviour<Rigidbody>();
    rb->isKinematic = c.kinematic;
    rb->useGravity = c.gravity;
    objs.push_back(o);
  }
  engine.RunFrames(50, 0.02f);  // one second
  for (size_t i = 0; i < objs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    float y = objs[i]->transform()->position().y;
    if (cases[i].falls) {
      // Fifty steps that update velocity before position sum to 9.81 * 0.02^2 * (50 * 51 / 2) =
      // 5.00, against the exact 4.905, so the tolerance must exceed 0.098.
      EXPECT_NEAR(y, -0.5f * 9.81f, 0.15f);  // g t^2 / 2 within the integrator's step error
      EXPECT_NEAR(objs[i]->GetBehaviour<Rigidbody>()->velocity.y, -9.81f, 1e-3f);
    } else {
      EXPECT_FLOAT_EQ(y, 0);
    }
  }
}

TEST(RigidbodyTest, ABodyAddedLaterFallsAndItsCollidersFollow) {
  Engine engine;
  BulletPhysics physics(engine);
  SceneObject* piece = engine.scene().Create("Piece");
  piece->AddBehaviour<BoxCollider>()->isTrigger = true;
  engine.RunFrames(3, 0.02f);
  EXPECT_FLOAT_EQ(piece->transform()->position().y, 0);
  auto* rb = piece->AddBehaviour<Rigidbody>();
  rb->freezeRotation = true;
  rb->angularVelocity = Vector3(0, 5, 0);
  engine.RunFrames(25, 0.02f);
  float y = piece->transform()->position().y;
  EXPECT_LT(y, -0.5f);
  EXPECT_EQ(piece->transform()->rotation(), Quaternion::identity());
  // The ray cast finds the collider where the body has taken it.
  RayHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 10, 0), Vector3::down()), hit, 100));
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
  // Removing the body stops the fall.
  SceneObject::Destroy(rb);
  // One frame passes before the position is read, so a last movement in it is not counted; the
  // five after it must add nothing.
  engine.Frame(0.02f);
  float stopped = piece->transform()->position().y;
  engine.RunFrames(5, 0.02f);
  EXPECT_FLOAT_EQ(piece->transform()->position().y, stopped);
}

TEST(RigidbodyTest, ForcesAndImpulses) {
  Engine engine;
  BulletPhysics physics(engine);
  auto* rb = engine.scene().Create("Puck")->AddBehaviour<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 2;
  rb->AddForce(Vector3(4, 0, 0), ForceMode::Impulse);  // +2 m/s
  EXPECT_FLOAT_EQ(rb->velocity.x, 2);
  rb->AddForce(Vector3(100, 0, 0));  // 50 m/s^2 for one 0.02 s step: +1 m/s
  engine.Frame(0.02f);
  EXPECT_NEAR(rb->velocity.x, 3, 1e-5f);
  engine.Frame(0.02f);  // the force does not carry over
  EXPECT_NEAR(rb->velocity.x, 3, 1e-5f);
  // Two steps at 3 m/s make 0.12. Moving before applying the force would give 0.04 + 0.06 = 0.10.
  EXPECT_NEAR(rb->transform()->position().x, 0.12f, 1e-5f);
}

}  // namespace
}  // namespace cm
