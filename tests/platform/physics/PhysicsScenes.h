// Small physics scenes shared by the physics tests and bench_physics: a wall with a square hole
// (a non-convex mesh collider), a convex block that sweeps through it, gate triggers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/support/Boxes.h"

namespace cm::scenes {

/// The shared closed box, 8 corners and 12 triangles.
inline void AddBox(Mesh& m, Vector3 center, Vector3 size) { test::AppendCornerBox(m, center, size); }

inline std::shared_ptr<Mesh> BoxMesh(Vector3 size) { return test::Shared(test::CornerBox({0, 0, 0}, size)); }

/// A wall in the x-y plane, `thickness` deep along z, with a centred square hole of side `hole`.
inline std::shared_ptr<Mesh> WallWithHole(float outer, float hole, float thickness) {
  auto m = std::make_shared<Mesh>();
  float band = (outer - hole) * 0.5f;
  float mid = (hole + band) * 0.5f;
  AddBox(*m, Vector3(0, mid, 0), Vector3(outer, band, thickness));    // top
  AddBox(*m, Vector3(0, -mid, 0), Vector3(outer, band, thickness));   // bottom
  AddBox(*m, Vector3(-mid, 0, 0), Vector3(band, hole, thickness));    // left
  AddBox(*m, Vector3(mid, 0, 0), Vector3(band, hole, thickness));     // right
  return m;
}

inline constexpr float kHole = 1.2f;

/// The wall (tagged "Portal") at the origin, as a static non-convex mesh collider.
inline SceneObject* MakeWall(Scene& s, Vector3 at = Vector3()) {
  SceneObject* w = s.Create("Wall");
  w->tag = "Portal";
  w->transform()->setPosition(at);
  auto* mc = w->AddBehaviour<MeshCollider>();
  mc->commonMesh = WallWithHole(4.0f, kHole, 0.5f);
  return w;
}

/// A cube of side `side` as a convex trigger hull, on layer 11, like the cut block.
inline SceneObject* MakeBlock(Scene& s, float side, Vector3 at) {
  SceneObject* b = s.Create("Block");
  b->layer = 11;
  b->transform()->setPosition(at);
  auto* mc = b->AddBehaviour<MeshCollider>();
  mc->commonMesh = BoxMesh(Vector3::one() * side);
  mc->convex = true;
  mc->isTrigger = true;
  return b;
}

/// A trigger box across the hole's opening, as a gate part's pass detector.
inline SceneObject* MakeGateTrigger(Scene& s, Vector3 at, const std::string& name = "Gate") {
  SceneObject* g = s.Create(name);
  g->transform()->setPosition(at);
  auto* bc = g->AddBehaviour<BoxCollider>();
  bc->size = Vector3(kHole, kHole, 0.2f);
  bc->isTrigger = true;
  return g;
}

}  // namespace cm::scenes
