// CutPieces: what becomes of the two pieces of a cut object. Each piece takes its half of the
// cut (mesh, tangents, a fresh convex trigger collider) and a child that draws its cut faces;
// the dropped one is untagged and thrown off the kept one, and when the copy is the piece that
// rides on it takes the cut object's place in the game. Last the game's lane follows the kept
// piece's shape.
//
// Kept apart from MouseSlice, which decides how the swipe cuts and which piece is kept: these
// steps only carry that decision out on the scene.
#pragma once

#include <memory>

namespace cm {

class Material;
class Mesh;
class MeshCollider;
class SceneObject;
class TempMesh;

class CutPieces {
 public:
  /// How far the drawn cut face sits above the piece's own cap (mesh units), so it always wins
  /// the depth test against it.
  static constexpr float kCutFaceLift = 0.002f;
  /// How a dropped piece is thrown: sideways off the kept piece, away from the camera, down
  /// (world units per second, on top of the travel it had).
  static constexpr float kDropSideways = 3.2f, kDropAway = 3.0f, kDropDown = 0.0f;
  /// How fast it tips over outward, radians per second.
  static constexpr float kDropTip = 3.0f;
  /// Name of the child that draws a piece's cut faces.
  static constexpr const char* kCutFaceName = "CutFace";

  /// Writes the cutter's half `tempMesh` into `mesh`; an enabled `collider` takes the new mesh.
  static void WriteHalf(const std::shared_ptr<Mesh>& mesh, const TempMesh& tempMesh, MeshCollider* collider);
  /// Swaps the object's mesh collider for a new convex trigger on its current mesh.
  static MeshCollider* RenewCollider(SceneObject* obj, std::shared_ptr<Mesh> mesh);
  /// Gives `piece` a child that draws the cap triangles of `mesh` (its cut faces) with
  /// `cutFaceMaterial`, in place of any it had; none without a material.
  static void PaintCutFace(SceneObject* piece, const Mesh& mesh, const std::shared_ptr<Material>& cutFaceMaterial);
  /// Drops a piece: it is thrown off `kept`, falls, fades and is destroyed later.
  static void Drop(SceneObject* piece, SceneObject* kept);
  /// Re-tags "Sliceable" descendants of a dropped piece "Player".
  static void UntagDropped(SceneObject* piece);
  /// The copy rides on in place of the cut object `from`, whose layer was `layer`.
  static void HandOver(SceneObject* from, SceneObject* to, int layer);
  /// Hands the kept piece's mesh to the game controller, which rebuilds the lane and the ghost.
  static void RebuildLane(Mesh* kept);
};

}  // namespace cm
