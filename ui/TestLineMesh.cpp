/*
 * Builds a mesh of three line segments at start and hands it to the object's MeshHolder, if it has
 * one.
 */
#include "ui/TestLineMesh.h"

#include <memory>

#include "platform/core/MeshHolder.h"
#include "platform/math/Mesh.h"

namespace cm {

void TestLineMesh::Start() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "My lines++";
  // Vertices go in pairs, one per segment; shared corners are repeated so segments can differ in
  // colour.
  mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {2, 2, 0}};
  mesh->colors = {Color::red(), Color::red(), Color(1, 1, 1, 0), Color(1, 1, 1, 0), Color::green(), Color::yellow()};
  mesh->topology = MeshTopology::Lines;
  mesh->triangles = {0, 1, 2, 3, 4, 5};
  mesh->RecalculateBounds();
  if (MeshHolder* filter = GetBehaviour<MeshHolder>()) filter->setMesh(mesh);
}

}  // namespace cm
