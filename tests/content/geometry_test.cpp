// Geometry of the content meshes: the block, the hole prisms, the wall pieces and the cut plans.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/CutPlanner.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "slicing/MeshCutter.h"
#include "slicing/VolumeCalculation.h"

namespace cm {
namespace {

// Every triangle's cross(b - a, c - a) must point away from the solid's centre.
void ExpectOutwardWinding(const Mesh& m, Vector3 centre) {
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
    Vector3 n = Vector3::Cross(b - a, c - a);
    Vector3 mid = (a + b + c) / 3.0f;
    EXPECT_GT(Vector3::Dot(n, mid - centre), 0) << "triangle " << i / 3;
  }
}

TEST(BlockMesh, UnitCubeOf24VerticesWithOutwardFacesAndVolumeOne) {
  auto cube = MeshBuilder::Cube();
  EXPECT_EQ(cube->vertexCount(), 24);
  EXPECT_EQ(cube->triangles.size(), 36u);
  EXPECT_EQ(cube->normals.size(), 24u);
  EXPECT_EQ(cube->uv.size(), 24u);
  EXPECT_EQ(cube->bounds.center, Vector3::zero());
  EXPECT_EQ(cube->bounds.extents, Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(VolumeCalculation::VolumeOfMesh(*cube), 1.0f);
  ExpectOutwardWinding(*cube, Vector3::zero());
  // Each vertex's normal is its face's outward normal.
  for (int i = 0; i < 24; ++i) EXPECT_NEAR(Vector3::Dot(cube->normals[i], cube->vertices[i]), 0.5f, 1e-6f);
}

TEST(HoleShapes, AtLeastEightDistinctConvexHolesEachSmallerThanTheBlock) {
  const auto& shapes = HoleShapes::All();
  ASSERT_GE(shapes.size(), 8u);
  std::set<std::string> names;
  std::set<size_t> cornerCounts;
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.name);
    names.insert(s.name);
    cornerCounts.insert(s.outline.size());
    EXPECT_TRUE(MeshBuilder::IsConvexAnticlockwise(s.outline));
    float area = MeshBuilder::SignedArea(s.outline);
    EXPECT_GT(area, 0.2f);
    // The uncut block's cross-section in the world (the unit cube at scale 0.95) never fits: a
    // corner of it stands well beyond the hole. The first levels' holes and the larger sizes are
    // wider than the block on the sides they do not ask to cut, but stay inside the wall with a
    // rim below.
    EXPECT_LT(area, 0.95f * 0.95f);
    const float k = 0.475f;
    EXPECT_FALSE(CutPlanner::Inside({{-k, -k}, {k, -k}, {k, k}, {-k, k}}, s.outline, -0.05f));
    for (Vector2 p : s.outline) {
      EXPECT_LT(std::fabs(p.x), 0.62f);
      EXPECT_LT(p.y, 0.62f);
      EXPECT_GT(p.y, -0.52f);  // the rim stays above the ground, 0.6 below the hole's centre
    }
  }
  EXPECT_EQ(names.size(), shapes.size());
  EXPECT_GE(cornerCounts.size(), 5u);  // triangles to octagons
}

TEST(HoleShapes, PrismVolumeIsAreaTimesDepthAndFacesPointOut) {
  for (const auto& s : HoleShapes::All()) {
    SCOPED_TRACE(s.name);
    auto prism = MeshBuilder::Prism(s.outline, 1.0f);
    EXPECT_NEAR(VolumeCalculation::VolumeOfMesh(*prism), MeshBuilder::SignedArea(s.outline), 1e-5f);
    ExpectOutwardWinding(*prism, Vector3(HoleShapes::Centroid(s.outline)));
    EXPECT_FLOAT_EQ(prism->bounds.extents.z, 0.5f);  // as deep as the unit block
    auto deep = MeshBuilder::Prism(s.outline, 2.5f);
    EXPECT_NEAR(VolumeCalculation::VolumeOfMesh(*deep), 2.5f * MeshBuilder::SignedArea(s.outline), 1e-5f);
  }
}

TEST(HoleShapes, WallPiecesAreConvexAndTileTheFrameAroundTheHole) {
  const HoleShapes::Frame frame{-1.5f, 1.5f, -0.6f, 1.4f};
  const float frameArea = 3.0f * 2.0f;
  for (const auto& s : HoleShapes::All()) {
    SCOPED_TRACE(s.name);
    auto pieces = HoleShapes::WallPieces(s.outline, frame);
    ASSERT_EQ(pieces.size(), s.outline.size());
    float sum = 0;
    for (const auto& piece : pieces) {
      float a = MeshBuilder::SignedArea(piece);
      EXPECT_GT(a, 0);
      sum += a;
      // Convex (collinear corners allowed) and outside the hole: the hole's centroid is not in it.
      for (size_t i = 0; i < piece.size(); ++i) {
        Vector2 p = piece[i], q = piece[(i + 1) % piece.size()], r = piece[(i + 2) % piece.size()];
        EXPECT_GE((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x), -1e-5f);
      }
      EXPECT_FALSE(CutPlanner::Inside({HoleShapes::Centroid(s.outline)}, piece, 0));
    }
    EXPECT_NEAR(sum, frameArea - MeshBuilder::SignedArea(s.outline), 1e-4f);
  }
}

// The autopilot's plan for every hole, played with the real cutter on the block mesh: each cut
// keeps the hole side as the larger piece, and the result fits the hole and scores 300. The block
// is the unit cube at scale 0.95 (its world cross-section), the hole prism 1 / 0.95^2 deep.
TEST(CutPlan, EveryHoleIsCarvedToFitWithAPerfectVolume) {
  const float k = 0.95f;
  const std::vector<Vector2> square = {{-k / 2, -k / 2}, {k / 2, -k / 2}, {k / 2, k / 2}, {-k / 2, k / 2}};
  for (const auto& s : HoleShapes::All()) {
    SCOPED_TRACE(s.name);
    auto plan = CutPlanner::PlanCuts(square, s.outline, 0.02f);
    ASSERT_TRUE(plan.ok);
    EXPECT_TRUE(CutPlanner::Inside(plan.result, s.outline, 0.019f));
    float holeArea = MeshBuilder::SignedArea(s.outline);
    EXPECT_GE(MeshBuilder::SignedArea(plan.result), 0.8f * holeArea);

    // The same cuts on the mesh: the cross-section is the mesh's (x, y), depth along z.
    Mesh block = *MeshBuilder::Cube();
    MeshCutter cutter(256);
    for (const auto& cut : plan.cuts) {
      Vector2 d = (cut.b - cut.a).normalized();
      Vector3 normal(-d.y, d.x, 0);  // toward the kept (left, hole) side
      Plane plane(normal, Vector3(cut.a) / k);  // into the mesh's units
      SCOPED_TRACE("cut " + std::to_string(&cut - plan.cuts.data()));
      bool sliced = false;
      ASSERT_NO_THROW(sliced = cutter.SliceMesh(block, plane));
      ASSERT_TRUE(sliced);
      auto toMesh = [](const TempMesh& t) {
        Mesh m;
        m.vertices = t.vertices;
        m.normals = t.normals;
        m.uv = t.uvs;
        m.triangles = t.triangles;
        m.RecalculateBounds();
        return m;
      };
      Mesh next = toMesh(cutter.PositiveMesh());
      // The hole side is the kept (larger) one.
      EXPECT_GT(VolumeCalculation::VolumeOfMesh(next), VolumeCalculation::VolumeOfMesh(toMesh(cutter.NegativeMesh())));
      next.RecalculateBounds();
      block = next;
    }
    float blockVolume = VolumeCalculation::VolumeOfMesh(block);
    EXPECT_NEAR(blockVolume * k * k, MeshBuilder::SignedArea(plan.result), 1e-4f);
    float holeVolume = VolumeCalculation::VolumeOfMesh(*MeshBuilder::Prism(s.outline, 1.0f / (k * k)));
    EXPECT_GE(300.0f * blockVolume / (0.8f * holeVolume), 300.0f);
  }
}

TEST(CutPlan, AHoleThatCannotKeepItsSideIsReported) {
  // A sliver far off centre: the first cut along it would keep the bigger, wrong piece.
  const std::vector<Vector2> square = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const std::vector<Vector2> sliver = {{0.3f, -0.4f}, {0.45f, -0.4f}, {0.45f, 0.4f}, {0.3f, 0.4f}};
  EXPECT_FALSE(CutPlanner::PlanCuts(square, sliver, 0.02f).ok);
  // Already inside the hole: nothing to cut.
  auto plan = CutPlanner::PlanCuts(sliver, square, 0.02f);
  EXPECT_TRUE(plan.ok);
  EXPECT_TRUE(plan.cuts.empty());
}

}  // namespace
}  // namespace cm
