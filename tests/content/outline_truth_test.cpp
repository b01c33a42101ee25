// The outline drawn in the gate is the block's true section: the block is carved for every hole
// shape by the cuts the planner makes (each a plane along the depth axis, the larger piece kept,
// as the slice dispatch does), and after every cut each corner of the kept piece's section lies
// on or inside the drawn outline within 1% of the block's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/CutPlanner.h"
#include "content/GameScene.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "motion/DrawLines.h"
#include "motion/MotionHooks.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "slicing/MeshCutter.h"
#include "slicing/TempMesh.h"
#include "slicing/VolumeCalculation.h"

using namespace cm;

namespace {

// The block's mesh is a unit cube: its size is 1.
constexpr float kTolerance = 0.01f;
constexpr float kMargin = 0.02f;  // the autopilot's: how far inside each hole edge a cut runs

// The block's parent sees the cross-section with x right and y up; the block's mesh has x back
// along the travel, y to the left and z up, at the block's scale.
Vector3 ToMesh(Vector2 p, float depth = 0) {
  return {depth, -p.x / GameScene::kBlockScale, p.y / GameScene::kBlockScale};
}

Mesh FromHalf(const TempMesh& half) {
  Mesh m;
  m.vertices.assign(half.vertices.begin(), half.vertices.end());
  m.normals.assign(half.normals.begin(), half.normals.end());
  m.uv.assign(half.uvs.begin(), half.uvs.end());
  m.triangles.assign(half.triangles.begin(), half.triangles.end());
  m.RecalculateBounds();
  return m;
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float l2 = Vector2::Dot(ab, ab);
  const float t = l2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).magnitude();
}

float DistanceToLoop(Vector2 p, const std::vector<std::pair<Vector2, Vector2>>& segments) {
  float d = std::numeric_limits<float>::infinity();
  for (const auto& [a, b] : segments) d = std::min(d, DistanceToSegment(p, a, b));
  return d;
}

class OutlineTruth : public testing::Test {
 protected:
  void SetUp() override {
    MotionHooks::Reset();
    SceneObject* controller = SceneObject::Create("GameController");
    MotionHooks::controllerObject = [controller] { return controller; };
    drl = controller->AddBehaviour<DrawLines>();
    SceneObject* t = SceneObject::Create("LaneLine");
    t->AddBehaviour<LineRenderer>()->useWorldSpace = false;
    drl->lr = t->GetBehaviour<LineRenderer>();
    lane = SceneObject::Create("Lane");
    engine.Frame(0.02f);
  }
  void TearDown() override { MotionHooks::Reset(); }

  // The outline of `mesh` as drawn: its segments in the lane's frame.
  std::vector<std::pair<Vector2, Vector2>> Drawn(const Mesh& mesh) {
    drl->CreateNewMesh(mesh, lane);
    std::vector<std::pair<Vector2, Vector2>> out;
    for (const auto& r : drl->myLineRenderers) {
      const Vector3 a = r->GetPosition(0), b = r->GetPosition(1);
      out.push_back({{a.x, a.y}, {b.x, b.y}});
    }
    return out;
  }

  Engine engine;
  DrawLines* drl = nullptr;
  SceneObject* lane = nullptr;
};

}  // namespace

TEST_F(OutlineTruth, EveryCornerOfTheCarvedSectionIsOnTheDrawnOutline) {
  const float h = 0.5f * GameScene::kBlockScale;
  const std::vector<Vector2> square{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  MeshCutter cutter(256);
  for (const HoleShapes::Shape& hole : HoleShapes::All()) {
    SCOPED_TRACE(hole.name);
    const CutPlanner::Plan plan = CutPlanner::PlanCuts(square, hole.outline, kMargin);
    ASSERT_TRUE(plan.ok);
    Mesh block = *MeshBuilder::Cube();
    for (size_t k = 0; k < plan.cuts.size(); ++k) {
      SCOPED_TRACE("after cut " + std::to_string(k + 1) + " of " + std::to_string(plan.cuts.size()));
      const Vector3 a = ToMesh(plan.cuts[k].a), b = ToMesh(plan.cuts[k].b);
      // Along the depth axis (mesh x) through the cut line.
      const Plane plane(Vector3::Cross(Vector3(1, 0, 0), b - a), a);
      // A sliver at the float limits is refused, and the block stays as it was.
      if (!cutter.SliceMesh(block, plane)) continue;
      Mesh pos = FromHalf(cutter.PositiveMesh()), neg = FromHalf(cutter.NegativeMesh());
      block = VolumeCalculation::Calc(pos) > VolumeCalculation::Calc(neg) ? pos : neg;

      // The drawn corners are vertices of the block, so the outline lies within the section; the
      // section lies within the outline when no vertex of the front half is outside it by more.
      const auto drawn = Drawn(block);
      ASSERT_GE(drawn.size(), 3u);
      for (const Vector3& v : block.vertices) {
        if (v.x < 0) continue;
        const Vector2 p(v.y, v.z);
        bool outside = false;
        for (const auto& [a, b] : drawn) outside = outside || Cross(b - a, p - a) < 0;
        if (outside) { EXPECT_LE(DistanceToLoop(p, drawn), kTolerance) << "a corner off the outline: " << p; }
      }
    }
  }
}
