// MeshBuilder: the meshes the game's templates are made of, built in code.
//
// Winding: triangles are ordered so that cross(b - a, c - a) points out of the solid (clockwise
// seen from outside in the engine's left-handed frame). Every solid built here is closed, so
// its volume (VolumeCalculation) is exact.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/Mesh.h"

namespace cm {

class MeshBuilder {
 public:
  /// The unit cube centred on the origin: 6 faces of 4 vertices each (24), 12 triangles.
  static std::shared_ptr<Mesh> Cube();
  /// An axis-aligned box centred on `center` with full edge lengths `size` (24 vertices).
  static std::shared_ptr<Mesh> Box(Vector3 center, Vector3 size);
  /// A straight prism: the convex polygon `outline` (x, y; anticlockwise seen from +z) extruded
  /// along z from -depth/2 to +depth/2. Volume = area(outline) * depth.
  static std::shared_ptr<Mesh> Prism(const std::vector<Vector2>& outline, float depth);
  /// A flat quarter ring on y = `y` (a curved road piece): centre `center`, radii r0 < r1,
  /// from angle a0 to a1 (degrees, measured from +x toward +z), `segments` steps.
  static std::shared_ptr<Mesh> RingSector(Vector3 center, float r0, float r1, float a0, float a1, int segments,
                                          float y);
  /// A ring of `profile` (radius, height; a convex polygon) swept about the vertical through
  /// `center` from angle a0 to a1 (degrees, as RingSector), `segments` steps, ends capped: a kerb
  /// along a curve.
  static std::shared_ptr<Mesh> SweptProfile(Vector3 center, const std::vector<Vector2>& profile, float a0, float a1,
                                            int segments);
  /// A frame round the convex anticlockwise `outline`: a band `width` wide outside it, `depth`
  /// deep along z (centred on z = 0), one prism per edge, mitred at the corners.
  static std::shared_ptr<Mesh> OutlineFrame(const std::vector<Vector2>& outline, float width, float depth);
  /// A flat quad on y = 0 facing up, centred on the origin, `width` along x and `depth` along z.
  static std::shared_ptr<Mesh> FloorQuad(float width, float depth);
  /// A flat quad facing -z (toward a camera that looks along +z), centred on the origin.
  static std::shared_ptr<Mesh> Quad(float width, float height);
  /// A sphere of `radius` centred on the origin: an icosahedron split `level` times (20 * 4^level
  /// triangles, shared vertices, normals pointing out).
  static std::shared_ptr<Mesh> Icosphere(float radius, int level);
  /// A plus sign (two crossed boxes) and a crown-like ring of spikes, for the pickups.
  static std::shared_ptr<Mesh> Plus(float size, float thickness);

  /// Signed area of a polygon (positive when anticlockwise).
  static float SignedArea(const std::vector<Vector2>& polygon);
  /// Perimeter of a closed polygon.
  static float Perimeter(const std::vector<Vector2>& polygon);
  /// True when the polygon is strictly convex and anticlockwise.
  static bool IsConvexAnticlockwise(const std::vector<Vector2>& polygon);

 private:
  static void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d);
  static void Finish(Mesh& m);
  static void Append(Mesh& into, const Mesh& from);
};

}  // namespace cm
