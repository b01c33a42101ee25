/*
 * Checks computed mesh volumes against solids of known size, then the sign and value of the
 * per-triangle term, and last the static pointer that a live instance publishes about itself.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "slicing/VolumeCalculation.h"
#include "TestMeshes.h"

using namespace cm;

TEST(VolumeCalculation, ClosedMeshesWhateverTheWindingAndPlace) {
  Mesh cube = test::MakeCube();
  EXPECT_NEAR(VolumeCalculation::VolumeOfMesh(cube), 1.0f, 1e-6f);
  Mesh mirrored = cube;
  // Negating x alone also turns every triangle's winding round, so the signed sum changes sign
  // while the expected volume stays +1.
  for (Vector3& v : mirrored.vertices) v.x = -v.x;
  EXPECT_NEAR(VolumeCalculation::VolumeOfMesh(mirrored), 1.0f, 1e-6f);
  Mesh inverted = cube;
  // Swapping two indices per triangle reverses the winding without moving a vertex.
  for (size_t i = 0; i < inverted.triangles.size(); i += 3) std::swap(inverted.triangles[i], inverted.triangles[i + 1]);
  EXPECT_NEAR(VolumeCalculation::VolumeOfMesh(inverted), 1.0f, 1e-6f);
  Mesh moved = test::MakeCube({3, -2, 5}, 2.0f);
  // Edge 2 gives 2 * 2 * 2 = 8; away from the origin, larger signed terms must cancel, hence the
  // looser tolerance.
  EXPECT_NEAR(VolumeCalculation::Calc(moved), 8.0f, 1e-4f);
  Mesh sphere = test::MakeIcosphere(3);
  EXPECT_NEAR(VolumeCalculation::Calc(sphere), test::Measure(sphere).volume, 1e-5 * 4.2);  // float sum

  Mesh empty;
  EXPECT_EQ(VolumeCalculation::VolumeOfMesh(empty), 0.0f);
  // A vertex without triangles adds nothing to the sum.
  empty.vertices = {{1, 2, 3}};
  EXPECT_EQ(VolumeCalculation::VolumeOfMesh(empty), 0.0f);
}

TEST(VolumeCalculation, SignedVolumeOfTriangleIsTheTripleProductOverSix) {
  EXPECT_NEAR(VolumeCalculation::SignedVolumeOfTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f / 6, 1e-7f);
  EXPECT_NEAR(VolumeCalculation::SignedVolumeOfTriangle({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), -1.0f / 6, 1e-7f);
  Vector3 a(0.3f, -1.2f, 2), b(1.5f, 0.4f, -0.7f), c(-0.2f, 2.2f, 0.9f);
  EXPECT_NEAR(VolumeCalculation::SignedVolumeOfTriangle(a, b, c), Vector3::Dot(a, Vector3::Cross(b, c)) / 6, 1e-6f);
}

TEST(VolumeCalculation, RegistersItselfWhenSetUp) {
  Engine e;
  SceneObject* o = SceneObject::Create("volume");
  VolumeCalculation* v = o->AddBehaviour<VolumeCalculation>();
  EXPECT_EQ(VolumeCalculation::vc, v);
  EXPECT_NEAR(VolumeCalculation::vc->Calc(test::MakeCube()), 1.0f, 1e-6f);
  SceneObject::Destroy(o);
  // The pointer is checked only after a frame has run on the destroyed object.
  e.Frame(0.02f);
  EXPECT_EQ(VolumeCalculation::vc, nullptr);
}
