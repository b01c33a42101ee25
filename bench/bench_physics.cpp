// One frame's physics step: a gate (wall mesh with a hole, gate triggers) with a convex block
// sweeping through it, and a scene of idle colliders; plus the swipe's ray cast.
#include <benchmark/benchmark.h>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsScenes.h"

namespace {

using namespace cm;

void BM_GateSweep(benchmark::State& state) {
  Engine engine;
  BulletPhysics physics(engine);
  scenes::MakeWall(engine.scene());
  for (int i = 0; i < 10; ++i) scenes::MakeGateTrigger(engine.scene(), Vector3(0, 0, -1.0f + 0.2f * i));
  SceneObject* block = scenes::MakeBlock(engine.scene(), scenes::kHole * static_cast<float>(state.range(0)) / 100.0f,
                                         Vector3(0, 0, -3));
  float z = -3;
  for (auto _ : state) {
    z += 0.05f;
    if (z > 3) z = -3;
    block->transform()->setPosition(Vector3(0, 0, z));
    physics.PhysicsStep(0.02f);
  }
  state.counters["pairs"] = static_cast<double>(physics.contactCount());
}
// Block side as a percentage of the hole: fitting, and touching the wall.
BENCHMARK(BM_GateSweep)->Arg(98)->Arg(102);

void BM_IdleColliders(benchmark::State& state) {
  Engine engine;
  BulletPhysics physics(engine);
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject* o = engine.scene().Create("Idle");
    o->transform()->setPosition(Vector3(static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3));
    if (i % 2)
      o->AddBehaviour<BoxCollider>();
    else
      o->AddBehaviour<SphereCollider>()->isTrigger = true;
  }
  for (auto _ : state) physics.PhysicsStep(0.02f);
}
BENCHMARK(BM_IdleColliders)->Arg(200);

void BM_SwipeRaycast(benchmark::State& state) {
  Engine engine;
  BulletPhysics physics(engine);
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = engine.scene().Create("Idle");
    o->layer = i % 10 == 0 ? 9 : 0;
    o->transform()->setPosition(Vector3(static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3));
    o->AddBehaviour<BoxCollider>();
  }
  physics.PhysicsStep(0.02f);
  RayHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(Physics::Raycast(Ray(Vector3(0, 0, -5), Vector3::forward()), hit, 10, 1 << 9));
}
BENCHMARK(BM_SwipeRaycast);

}  // namespace
