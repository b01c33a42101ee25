#include "slicing/MeshCutter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "slicing/MeshError.h"
#include "slicing/MeshUtils.h"

namespace cm {

MeshCutter::MeshCutter(int initialArraySize) : positiveMesh(initialArraySize), negativeMesh(initialArraySize) {
  size_t n = initialArraySize > 0 ? static_cast<size_t>(initialArraySize) : 0;
  addedPairs.reserve(n);
  corners.reserve(n);
  directions.reserve(n);
  distances.reserve(n);
  halfIndex.reserve(n);
}

inline bool MeshCutter::Split(const int32_t* t, const SplitAt& at, const Vector3* ogVertices,
                                  const Vector2* ogUvs, const TempMesh::Cursor& posBase,
                                  const TempMesh::Cursor& negBase, double& posTwice, double& negTwice,
                                  Vector3& lo, Vector3& hi, Vector3* pair, int32_t* ids) {
  const int32_t* half = halfIndex.data();
  int32_t tL, tN, tP;
  LoneFirst(t, half, tL, tN, tP);
  const bool loneSide = half[tL] >= 0;
  const float* dist = distances.data();
  const Intersections::Crossing a = intersect.EdgeOf(tL, tP, ogVertices, ogUvs, dist);
  const Intersections::Crossing b = intersect.EdgeOf(tL, tN, ogVertices, ogUvs, dist);
  // The source triangle's flat normal and twice its area (see FaceNormal), which its three
  // pieces share and scale.
  float twiceArea;
  const Vector3 normal = TempMesh::FaceNormal(ogVertices[tL], ogVertices[tN], ogVertices[tP], twiceArea);
  const float tA = a.t, tB = b.t;
  TempMesh::Cursor pos = posBase, neg = negBase;
  pos.tri += at.posSlot;
  pos.vertex = at.posVertex;
  neg.tri += at.negSlot;
  neg.vertex = at.negVertex;
  TempMesh::Cursor lone = Pick(loneSide, pos, neg), other = Pick(loneSide, neg, pos);
  // A piece with next to no area may have none: a crossing on a vertex lying on the plane, or
  // crossings that rounding puts on a vertex or on each other (a sliver of the source).
  const float lone2 = twiceArea * tA * tB, pan2 = twiceArea * (1.0f - tA), nab2 = twiceArea * tA * (1.0f - tB);
  if (std::min(lone2, std::min(pan2, nab2)) > kEpsilon) [[likely]]
    Intersections::EmitSplit(lone, other, Slot(half[tL]), Slot(half[tN]), Slot(half[tP]), a, b, tA, tB, normal,
                             twiceArea);
  else
    SplitThin(tL, tN, tP, ogVertices, lone, other, a, b, normal, twiceArea);
  posTwice += loneSide ? lone.twiceArea : other.twiceArea;
  negTwice += loneSide ? other.twiceArea : lone.twiceArea;
  // A lone vertex on the plane crosses at a single point, which adds nothing to the outline.
  if (Vector3::Exactly(a.point, b.point)) return false;
  pair[0] = loneSide ? a.point : b.point;
  pair[1] = loneSide ? b.point : a.point;
  ids[0] = loneSide ? a.id : b.id;
  ids[1] = loneSide ? b.id : a.id;
  lo = Vector3::Min(lo, Vector3::Min(a.point, b.point));
  hi = Vector3::Max(hi, Vector3::Max(a.point, b.point));
  return true;
}

inline void MeshCutter::LoneFirst(const int32_t* t, const int32_t* half, int32_t& tL, int32_t& tN, int32_t& tP) {
  const int32_t t0 = t[0], t1 = t[1], t2 = t[2];
  const bool p0 = half[t0] >= 0, p1 = half[t1] >= 0, p2 = half[t2] >= 0;
  if (p0 != p1 && p0 != p2) {
    tL = t0, tN = t1, tP = t2;
  } else if (p1 != p0) {
    tL = t1, tN = t2, tP = t0;
  } else {
    tL = t2, tN = t0, tP = t1;
  }
}

void MeshCutter::SplitThin(int32_t tL, int32_t tN, int32_t tP, const Vector3* ogVertices, TempMesh::Cursor& lone,
                           TempMesh::Cursor& other, const Intersections::Crossing& a, const Intersections::Crossing& b,
                           Vector3 normal, float twiceArea) {
  const int32_t* half = halfIndex.data();
  const float* dist = distances.data();
  const Intersections::Pieces kept(dist[tL] == 0.0f, dist[tN] == 0.0f, dist[tP] == 0.0f);
  Intersections::EmitSplitOnPlane(lone, other, Slot(half[tL]), Slot(half[tN]), Slot(half[tP]), a, b, a.t, b.t,
                                  normal, twiceArea, kept);
  const Vector3 pL = ogVertices[tL], pN = ogVertices[tN], pP = ogVertices[tP];
  collapsed |= (kept.lone && NoArea(pL, b.point, a.point)) || (kept.pan && NoArea(pP, a.point, pN)) ||
               (kept.nab && NoArea(pN, a.point, b.point));
}

// Field by field, each a select of two values: a cursor picked whole goes through a picked
// address, and every store of the split then waits for the lone vertex's side.
inline TempMesh::Cursor MeshCutter::Pick(bool first, const TempMesh::Cursor& a, const TempMesh::Cursor& b) {
  TempMesh::Cursor c;
  c.v = first ? a.v : b.v;
  c.n = first ? a.n : b.n;
  c.uv = first ? a.uv : b.uv;
  c.tri = first ? a.tri : b.tri;
  c.vertex = first ? a.vertex : b.vertex;
  c.twiceArea = first ? a.twiceArea : b.twiceArea;
  return c;
}

// Each new point of a split belongs to one triangle, and they follow each other in the order of
// the index slots: dropping a triangle drops its new points, and the later ones move down.
// In double, where the differences and products of float corners are exact (but for corners
// of wildly different sizes), so the cross is 0 only for corners on one line or at one point.
bool MeshCutter::NoArea(Vector3 a, Vector3 b, Vector3 c) {
  const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y,
               uz = static_cast<double>(b.z) - a.z;
  const double vx = static_cast<double>(c.x) - a.x, vy = static_cast<double>(c.y) - a.y,
               vz = static_cast<double>(c.z) - a.z;
  return uy * vz == uz * vy && uz * vx == ux * vz && ux * vy == uy * vx;
}

void MeshCutter::DropPiecesWithoutArea(TempMesh& m, int32_t copies, size_t& indexEnd, int32_t& vertexEnd) {
  int32_t* tri = m.triangles.data();
  const Vector3* v = m.vertices.data();
  size_t out = 0;
  int32_t next = copies;
  for (size_t i = 0; i < indexEnd; i += 3) {
    const int32_t a = tri[i], b = tri[i + 1], c = tri[i + 2];
    const bool piece = a >= copies || b >= copies || c >= copies;
    if (piece && NoArea(v[a], v[b], v[c])) continue;
    for (int32_t k : {a, b, c}) {
      if (k >= copies) {
        m.vertices[static_cast<size_t>(next)] = m.vertices[static_cast<size_t>(k)];
        m.normals[static_cast<size_t>(next)] = m.normals[static_cast<size_t>(k)];
        m.uvs[static_cast<size_t>(next)] = m.uvs[static_cast<size_t>(k)];
        k = next++;
      }
      tri[out++] = k;
    }
  }
  indexEnd = out;
  vertexEnd = next;
}

void MeshCutter::GrowVertices(TempMesh& m, size_t count) {
  if (m.vertices.size() >= count) return;
  m.vertices.resize(count);
  m.normals.resize(count);
  m.uvs.resize(count);
}

bool MeshCutter::SliceMesh(const Mesh& mesh, const Plane& slice) {
  // Taken before the bounds test so that GetFirstVertex reflects this call either way.
  hasFirstVertex = !mesh.vertices.empty();
  if (hasFirstVertex) firstVertex = mesh.vertices[0];
  if (!Intersections::BoundPlaneIntersect(mesh, slice)) return false;

  const size_t nv = mesh.vertices.size();
  if (mesh.normals.size() < nv || mesh.uv.size() < nv)
    throw MeshError("Vertex index " + std::to_string(std::min(mesh.normals.size(), mesh.uv.size())) +
                    " is outside the source mesh (" + std::to_string(nv) + " vertices, " +
                    std::to_string(mesh.normals.size()) + " normals, " + std::to_string(mesh.uv.size()) + " uvs).");
  const Vector3* ogVertices = mesh.vertices.data();
  const Vector3* ogNormals = mesh.normals.data();
  const Vector2* ogUvs = mesh.uv.data();
  const int32_t* ogTriangles = mesh.triangles.data();
  const size_t indexCount = mesh.triangles.size() - mesh.triangles.size() % 3;

  // One signed distance per vertex. The float error of n.p + d is below 4 rounding units (2^-24)
  // of |n.x p.x| + |n.y p.y| + |n.z p.z| + |d|; within that a vertex is on the plane.
  const Vector3 n = slice.normal;
  const float d0 = slice.distance;
  const Vector3 reach = Vector3(std::fabs(mesh.bounds.center.x), std::fabs(mesh.bounds.center.y),
                                std::fabs(mesh.bounds.center.z)) + mesh.bounds.extents;
  const float onPlane = 4.0f * 0x1p-24f *
                        (std::fabs(n.x) * reach.x + std::fabs(n.y) * reach.y + std::fabs(n.z) * reach.z + std::fabs(d0));
  distances.resize(nv);
  halfIndex.resize(nv);
  float* dist = distances.data();
  int32_t* half = halfIndex.data();
  // Each vertex is copied into its half as its side is found. The halves' vertex lists only grow
  // here (their final size is set once the cut is counted), so a re-cut of the same mesh never
  // finds them short.
  TempMesh::Cursor pos = positiveMesh.CursorAt(0, 0), neg = negativeMesh.CursorAt(0, 0);
  int32_t posRoom = static_cast<int32_t>(positiveMesh.vertices.size()),
          negRoom = static_cast<int32_t>(negativeMesh.vertices.size());
  int32_t posCount = 0, touching = 0;
  float farthest = 0;  // above 0 once a vertex lies beyond the plane
  for (size_t i = 0; i < nv; ++i) {
    const Vector3 p = ogVertices[i];
    float d = n.x * p.x + n.y * p.y + n.z * p.z + d0;
    d = std::fabs(d) <= onPlane ? 0.0f : d;
    dist[i] = d;
    touching += d == 0.0f;
    const bool positive = d >= 0.0f;
    // The negative half has had i - posCount vertices so far.
    const int32_t k = positive ? posCount : static_cast<int32_t>(i) - posCount;
    half[i] = positive ? k : ~k;
    posCount += positive;
    farthest = d > farthest ? d : farthest;
    if (k >= (positive ? posRoom : negRoom)) [[unlikely]] {
      TempMesh& h = positive ? positiveMesh : negativeMesh;
      int32_t& room = positive ? posRoom : negRoom;
      room = static_cast<int32_t>(std::max<size_t>(2 * h.vertices.size(), std::max<size_t>(nv / 2, 16)));
      GrowVertices(h, static_cast<size_t>(room));
      (positive ? pos : neg) = h.CursorAt(0, 0);
    }
    // Each list picked as a value, not the cursor through a picked address.
    (positive ? pos.v : neg.v)[k] = p;
    (positive ? pos.n : neg.n)[k] = ogNormals[i];
    (positive ? pos.uv : neg.uv)[k] = ogUvs[i];
  }
  const int32_t negCount = static_cast<int32_t>(nv) - posCount;

  addedPairs.clear();
  if (negCount == 0 || !(farthest > 0.0f)) {
    // Nothing to cut: each half holds its side's vertex copies and no triangle.
    positiveMesh.ResizeForCut(static_cast<size_t>(posCount), 0);
    negativeMesh.ResizeForCut(static_cast<size_t>(negCount), 0);
    return false;
  }

  // One pass over the triangles: a whole one (0 or 3 positive vertices) is written to its half at
  // once with its area; a spanning one (1: a lone positive vertex, 2: a lone negative one) is
  // noted with the index slots it takes in each half, and written once the crossings are known.
  const size_t triangleCount = indexCount / 3;
  splitAt.resize(triangleCount);
  SplitAt* pending = splitAt.data();
  size_t split = 0;
  size_t posAt = 0, negAt = 0;  // next index slot in each half
  // Next new vertex in each half, after the half's copies of the source vertices.
  int32_t posNewAt = posCount, negNewAt = negCount;
  // Twice the areas of the whole triangles, one float sum per half, added up in double at the end.
  float posArea = 0, negArea = 0;
  // The index lists grow a block at a time (a triangle writes at most 6 indices to a half), so
  // the loop itself never checks for room; a re-cut of the same mesh never grows them.
  constexpr size_t kBlock = 1024;
  for (size_t from = 0; from < triangleCount; from += kBlock) {
    const size_t to = std::min(triangleCount, from + kBlock), room = 6 * (to - from);
    if (positiveMesh.triangles.size() < posAt + room) positiveMesh.triangles.resize(posAt + room);
    if (negativeMesh.triangles.size() < negAt + room) negativeMesh.triangles.resize(negAt + room);
    int32_t* const posTri = positiveMesh.triangles.data();
    int32_t* const negTri = negativeMesh.triangles.data();
    for (size_t k = from; k < to; ++k) {
      const int32_t* t = ogTriangles + 3 * k;
      const uint32_t a = static_cast<uint32_t>(t[0]), b = static_cast<uint32_t>(t[1]), c = static_cast<uint32_t>(t[2]);
      if (std::max(a, std::max(b, c)) >= nv) {
        const size_t bad = 3 * k + (a >= nv ? 0 : (b >= nv ? 1 : 2));
        throw MeshError("Triangle index " + std::to_string(ogTriangles[bad]) + " at position " + std::to_string(bad) +
                        " is outside the source mesh (" + std::to_string(nv) + " vertices).");
      }
      const int32_t ha = half[a], hb = half[b], hc = half[c];
      const uint32_t negatives = (static_cast<uint32_t>(ha) >> 31) + (static_cast<uint32_t>(hb) >> 31) +
                                 (static_cast<uint32_t>(hc) >> 31);
      if (negatives == 0 || negatives == 3) {
        const Vector3 pa = ogVertices[a];
        const float area = Vector3::Cross(ogVertices[b] - pa, ogVertices[c] - pa).magnitude();
        if (negatives == 0) {
          posTri[posAt] = ha;
          posTri[posAt + 1] = hb;
          posTri[posAt + 2] = hc;
          posAt += 3;
          posArea += area;
        } else {
          negTri[negAt] = ~ha;
          negTri[negAt + 1] = ~hb;
          negTri[negAt + 2] = ~hc;
          negAt += 3;
          negArea += area;
        }
        continue;
      }
      // The lone vertex's half takes 3 indices and 2 new vertices, the other half 6 and 3; less
      // with a vertex on the plane, whose pieces without area are left out.
      const bool lonePositive = negatives == 2;
      pending[split++] = SplitAt{static_cast<int32_t>(k), static_cast<int32_t>(posAt), static_cast<int32_t>(negAt),
                                 posNewAt, negNewAt};
      int32_t loneAt = 3, pairAt = 6, loneNew = 2, pairNew = 3;
      if (touching > 0 && ((dist[a] == 0.0f) | (dist[b] == 0.0f) | (dist[c] == 0.0f))) [[unlikely]] {
        int32_t tL, tN, tP;
        LoneFirst(t, half, tL, tN, tP);
        const Intersections::Pieces kept(dist[tL] == 0.0f, dist[tN] == 0.0f, dist[tP] == 0.0f);
        loneAt = kept.LoneIndices(), pairAt = kept.PairIndices();
        loneNew = kept.LoneVertices(), pairNew = kept.PairVertices();
      }
      posAt += static_cast<size_t>(lonePositive ? loneAt : pairAt);
      negAt += static_cast<size_t>(lonePositive ? pairAt : loneAt);
      posNewAt += lonePositive ? loneNew : pairNew;
      negNewAt += lonePositive ? pairNew : loneNew;
    }
  }

  // The spanning triangles next, into the index slots and new vertices they took (the vertex
  // lists grow to hold them if they must; their final size waits for the cap). Each writes only
  // its own places, so one split never waits on the one before. Their crossings make the outline.
  GrowVertices(positiveMesh, static_cast<size_t>(posNewAt));
  GrowVertices(negativeMesh, static_cast<size_t>(negNewAt));
  const TempMesh::Cursor posBase = positiveMesh.CursorAt(0, 0), negBase = negativeMesh.CursorAt(0, 0);
  double posTwice = 0, negTwice = 0;
  collapsed = false;
  addedPairs.resize(2 * split);
  if (pieceIds.size() < 2 * split) pieceIds.resize(2 * split);
  intersect.BeginEdges(2 * split);
  Vector3* pair = addedPairs.data();
  int32_t* ids = pieceIds.data();
  Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);  // the outline's bounds
  for (size_t j = 0; j < split; ++j) {
    const bool piece = Split(ogTriangles + 3 * pending[j].triangle, pending[j], ogVertices, ogUvs, posBase, negBase,
                             posTwice, negTwice, lo, hi, pair, ids);
    // A branch, not a select: the next split's stores then need not wait for this one's crossings.
    if (piece) [[likely]] {
      pair += 2;
      ids += 2;
    }
  }
  addedPairs.resize(static_cast<size_t>(pair - addedPairs.data()));
  if (collapsed) [[unlikely]] {
    DropPiecesWithoutArea(positiveMesh, posCount, posAt, posNewAt);
    DropPiecesWithoutArea(negativeMesh, negCount, negAt, negNewAt);
  }
  if (addedPairs.empty()) throw MeshError("Error: if added pairs is empty, we should have returned false earlier");
  const Vector3 size = hi - lo;
  const std::span<const Vector3> face = OrderOutline(addedPairs, n, std::max(size.x, std::max(size.y, size.z)));
  const size_t capPoints = face.size() >= 3 ? 3 * (face.size() - 2) : 0;

  positiveMesh.ResizeForCut(static_cast<size_t>(posNewAt) + capPoints, posAt + capPoints);
  negativeMesh.ResizeForCut(static_cast<size_t>(negNewAt) + capPoints, negAt + capPoints);
  positiveMesh.surfacearea = static_cast<float>(0.5 * (static_cast<double>(posArea) + posTwice));
  negativeMesh.surfacearea = static_cast<float>(0.5 * (static_cast<double>(negArea) + negTwice));
  capCursors[1] = positiveMesh.CursorAt(positiveMesh.vertices.size() - capPoints, posAt);
  capCursors[0] = negativeMesh.CursorAt(negativeMesh.vertices.size() - capPoints, negAt);
  FillBoundaryFace(face);
  return true;
}

Vector3 MeshCutter::GetFirstVertex() const {
  if (!hasFirstVertex)
    throw MeshError("Error: Either the mesh has no vertices or GetFirstVertex was called before SliceMesh.");
  return firstVertex;
}

std::span<const Vector3> MeshCutter::OrderOutline(std::vector<Vector3>& added, Vector3 normal, float extent) {
  straightness = 1e-7f * extent;
  if (ChainByCrossings(added)) {
    // The chained pieces are in `ordered`; they go back into `added` only for the general search.
    const size_t count = CornersOfExactOutline(ordered.data(), added.size() / 2);
    if (count != kNoDirection) return {corners.data(), count};
    std::copy(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(added.size()), added.begin());
    return CornersOfAnyOutline(added);
  }
  // Joints off by more than the match distance come only from T-junctions in the source (see
  // MeshUtils); a gap of a thousandth of the outline's size is bridged, and on a tiny outline one
  // of a few match distances.
  const float bridge = std::max(1e-3f * extent, 4 * kEpsilon);
  MeshUtils::Chained chained = MeshUtils::Chain(added, reorderScratch, bridge);
  // A convex solid has one loop: several, or one that does not close, mean gaps the search could
  // not bridge, which are then spanned in order round the centre.
  if (!(chained.closed && chained.oneLoop)) {
    if (!OrderAroundTheCentre(added, normal) && !chained.closed) Log::Info("Huh?");
    chained.exactJoints = false;
  }
  return FindRealPolygon(added, chained.exactJoints);
}

// Where every piece ends at the very point the next one starts from, the pieces form one loop
// that the numbers of their crossings give at once, without a search. Triangles that share an
// edge, or copies of its end points, share its crossing and so its number; an end whose number
// starts no piece (a joint at a vertex on the plane, where different edges meet at one point) is
// matched by position among the starts no number takes, and must meet exactly one. With every
// start a different crossing, every end meeting one start and the walk from the first piece passing
// through all before it returns, this is the order the search gives (exact joints preferred, one
// loop); an outline that passes one point twice, as a sliver left by earlier cuts can make it, may
// be walked another way round that point, a loop all the same. Anything else is left to the search.
bool MeshCutter::ChainByCrossings(const std::vector<Vector3>& pairs) {
  const size_t segs = pairs.size() / 2;
  if (segs < 2) return false;
  startOf.assign(intersect.EdgeCount(), -1);
  const int32_t* ids = pieceIds.data();
  for (size_t k = 0; k < segs; ++k) {
    int32_t& at = startOf[static_cast<size_t>(ids[2 * k])];
    if (at >= 0) return false;
    at = static_cast<int32_t>(k);
  }
  if (successor.size() < 3 * segs) successor.resize(3 * segs);
  int32_t* next = successor.data();
  int32_t* looseEnds = next + segs;  // pieces whose end starts no piece by number
  int32_t* freeStarts = looseEnds + segs;
  size_t loose = 0;
  for (size_t k = 0; k < segs; ++k) {
    const int32_t to = startOf[static_cast<size_t>(ids[2 * k + 1])];
    next[k] = to;
    if (to < 0) looseEnds[loose++] = static_cast<int32_t>(k);
  }
  // Matching by position costs loose ends times free starts; past a few the search, with its
  // hashed path for long outlines, does better.
  if (loose > kMostLooseEnds) return false;
  if (loose > 0) {
    taken.assign(segs, 0);
    for (size_t k = 0; k < segs; ++k)
      if (next[k] >= 0) taken[static_cast<size_t>(next[k])] = 1;
    size_t free = 0;
    for (size_t k = 0; k < segs; ++k)
      if (!taken[k]) freeStarts[free++] = static_cast<int32_t>(k);
    if (free != loose) return false;
    for (size_t e = 0; e < loose; ++e) {
      const Vector3 end = pairs[2 * static_cast<size_t>(looseEnds[e]) + 1];
      int32_t match = -1;
      for (size_t f = 0; f < free; ++f) {
        const Vector3& start = pairs[2 * static_cast<size_t>(freeStarts[f])];
        if (start.x != end.x || !(Vector3::Exactly(start, end) && start == end)) continue;
        if (match >= 0) return false;
        match = freeStarts[f];
      }
      if (match < 0) return false;
      next[looseEnds[e]] = match;
    }
  }
  if (ordered.size() < pairs.size()) ordered.resize(pairs.size());
  Vector3* out = ordered.data();
  size_t k = 0;
  for (size_t i = 0; i < segs; ++i) {
    out[2 * i] = pairs[2 * k];
    out[2 * i + 1] = pairs[2 * k + 1];
    const int32_t to = next[k];
    if ((to == 0) != (i + 1 == segs)) return false;
    k = static_cast<size_t>(to);
  }
  return true;
}

// A plane nearly parallel to an edge of a T-junction (a long edge beside short collinear ones,
// which a cap leaves where it drops a straight corner) crosses the long and the short edges at
// points that rounding sets far apart along the line: a gap in the outline no match distance
// can bridge. A plane along such an edge leaves a gap as long as the edge: the short edges' inner
// end points lie within rounding of the plane and count as on it, the long edge's far end does
// not, so the faces on either side of the edge disagree where it meets the plane and neither
// writes the piece along it. The outline of a convex solid is a convex polygon whatever its
// gaps, so its pieces are then put in order around their centre, turning the way they turn, and
// the gaps spanned. Pieces that nearly close (their directions summing to under a tenth of their
// length) are taken as they come; others only when the pieces and spans make a convex polygon.
// Any other outline stays as the search left it.
bool MeshCutter::OrderAroundTheCentre(std::vector<Vector3>& pairs, Vector3 normal) {
  const size_t segs = pairs.size() / 2;
  if (segs < 3) return false;
  double cx = 0, cy = 0, cz = 0;
  for (const Vector3& p : pairs) cx += p.x, cy += p.y, cz += p.z;
  const double inv = 1.0 / static_cast<double>(2 * segs);
  cx *= inv, cy *= inv, cz *= inv;
  // Sum of the pieces (zero for a closed loop), their length, and how they turn about the normal.
  double sx = 0, sy = 0, sz = 0, length = 0, turn = 0;
  for (size_t k = 0; k < segs; ++k) {
    const double ax = pairs[2 * k].x - cx, ay = pairs[2 * k].y - cy, az = pairs[2 * k].z - cz;
    const double bx = pairs[2 * k + 1].x - cx, by = pairs[2 * k + 1].y - cy, bz = pairs[2 * k + 1].z - cz;
    sx += bx - ax, sy += by - ay, sz += bz - az;
    length += std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay) + (bz - az) * (bz - az));
    turn += normal.x * (ay * bz - az * by) + normal.y * (az * bx - ax * bz) + normal.z * (ax * by - ay * bx);
  }
  if (!(length > 0) || turn == 0) return false;
  const bool nearlyCloses = std::sqrt(sx * sx + sy * sy + sz * sz) <= 0.1 * length;
  // Axes u, v of the plane with u x v along the normal.
  const Vector3 u = (std::fabs(normal.x) < 0.9f ? Vector3::Cross(normal, Vector3::right())
                                                 : Vector3::Cross(normal, Vector3::up())).normalized();
  const Vector3 v = Vector3::Cross(normal, u);
  // The pieces stay whole (they are the halves' own edges): each is placed by the angle of its
  // middle, and a gap to the next one is spanned by a piece of the cap's own.
  aroundCentre.clear();
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 a = pairs[2 * k], b = pairs[2 * k + 1];
    const double px = 0.5 * (static_cast<double>(a.x) + b.x) - cx, py = 0.5 * (static_cast<double>(a.y) + b.y) - cy,
                 pz = 0.5 * (static_cast<double>(a.z) + b.z) - cz;
    const double angle = std::atan2(px * v.x + py * v.y + pz * v.z, px * u.x + py * u.y + pz * u.z);
    aroundCentre.push_back({turn > 0 ? angle : -angle, a, b});
  }
  std::sort(aroundCentre.begin(), aroundCentre.end(),
            [](const AroundCentre& l, const AroundCentre& r) { return l.angle < r.angle; });
  if (!nearlyCloses && !TurnsOneWay(normal, turn > 0, 1e-4 * length)) return false;
  pairs.clear();
  for (size_t i = 0; i < segs; ++i) {
    const AroundCentre& piece = aroundCentre[i];
    const Vector3 next = aroundCentre[i + 1 == segs ? 0 : i + 1].start;
    pairs.push_back(piece.start);
    pairs.push_back(piece.end);
    if (!Vector3::Exactly(piece.end, next)) {
      pairs.push_back(piece.end);
      pairs.push_back(next);
    }
  }
  return true;
}

// Whether the sorted pieces and the spans between them turn one way all round: every side at
// least `shortest` long turns from the one before it by no more than a sine of 1e-3 the other way
// (sides shorter than that have no direction worth the name).
bool MeshCutter::TurnsOneWay(Vector3 normal, bool anticlockwise, double shortest) const {
  const double sign = anticlockwise ? 1.0 : -1.0;
  double px = 0, py = 0, pz = 0, first[3] = {0, 0, 0};
  bool have = false;
  auto side = [&](Vector3 from, Vector3 to) {
    const double x = static_cast<double>(to.x) - from.x, y = static_cast<double>(to.y) - from.y,
                 z = static_cast<double>(to.z) - from.z;
    const double l = std::sqrt(x * x + y * y + z * z);
    if (!(l >= shortest)) return true;
    if (have) {
      const double c = normal.x * (py * z - pz * y) + normal.y * (pz * x - px * z) + normal.z * (px * y - py * x);
      if (sign * c < -1e-3 * l * std::sqrt(px * px + py * py + pz * pz)) return false;
    } else {
      first[0] = x, first[1] = y, first[2] = z;
    }
    px = x, py = y, pz = z;
    have = true;
    return true;
  };
  const size_t segs = aroundCentre.size();
  for (size_t i = 0; i < segs; ++i) {
    const AroundCentre& piece = aroundCentre[i];
    if (!side(piece.start, piece.end) || !side(piece.end, aroundCentre[i + 1 == segs ? 0 : i + 1].start))
      return false;
  }
  // Round to the first side again.
  return !have || side(Vector3(), Vector3(static_cast<float>(first[0]), static_cast<float>(first[1]),
                                          static_cast<float>(first[2])));
}

void MeshCutter::FillBoundaryFace(std::span<const Vector3> face) {
  const int n = static_cast<int>(face.size());
  if (n < 3) return;
  // Zigzag in from both ends: (n-1, 0, 1), (n-1, 1, n-2), (n-2, 1, 2), ...
  int fwd = 0, bwd = n - 1, nxt = 1;
  bool forward = true;
  for (;;) {
    AddTriangle(face, bwd, fwd, nxt);
    if (forward)
      fwd = nxt;
    else
      bwd = nxt;
    forward = !forward;
    nxt = forward ? fwd + 1 : bwd - 1;
    if (nxt == fwd || nxt == bwd) break;
  }
  positiveMesh.surfacearea += static_cast<float>(0.5 * capCursors[1].twiceArea);
  negativeMesh.surfacearea += static_cast<float>(0.5 * capCursors[0].twiceArea);
  // Room was made for every triangle of the strip; those without area were left out.
  if (capCursors[1].vertex != static_cast<int32_t>(positiveMesh.vertices.size())) [[unlikely]] {
    for (int k = 0; k < 2; ++k) {
      TempMesh& half = k ? positiveMesh : negativeMesh;
      const TempMesh::Cursor& at = capCursors[k];
      half.Resize(static_cast<size_t>(at.vertex), static_cast<size_t>(at.tri - half.triangles.data()));
    }
  }
}

// Vector3::Angle(d1, d2) > threshold for segment directions of any length, without a square
// root, a division or the arc cosine. The shared angle is acos(clamp(cos)) * 57.29578 in floats;
// below a cosine of exactly 1 the smallest angle it can give, acos(0.99999994f), is about 0.0198
// degrees, far above the threshold, so the angle exceeds the threshold exactly when the cosine
// rounds below 1, that is when the true cosine lies below 1 - 2^-25. In double, from the float
// components, that is dot < 0 or dot^2 < |d1|^2 |d2|^2 (1 - 2^-25)^2.
inline bool MeshCutter::AngleAboveThreshold(Vector3 d1, Vector3 d2) {
  static_assert(threshold < 0.0198f);
  const double x1 = d1.x, y1 = d1.y, z1 = d1.z, x2 = d2.x, y2 = d2.y, z2 = d2.z;
  const double q = (x1 * x1 + y1 * y1 + z1 * z1) * (x2 * x2 + y2 * y2 + z2 * z2);
  if (!(q >= 1e-30)) return false;  // a zero (or NaN) direction never makes a corner
  const double dot = x1 * x2 + y1 * y2 + z1 * z2;
  constexpr double kBelowOne = (1.0 - 0x1p-25) * (1.0 - 0x1p-25);
  return dot < 0 || dot * dot < q * kBelowOne;
}

// The float angle cannot see a turn below about 0.02 degrees, yet over a long outline such a turn
// leaves the point well off the straight line: a sliver that would open the half. A point that
// lies further than `straightness` from the line through its neighbours stays a corner. Squared,
// in double: |chord x (joint - from)|^2 > straightness^2 |chord|^2.
inline bool MeshCutter::OffTheLine(Vector3 from, Vector3 joint, Vector3 to) const {
  const double cx = static_cast<double>(to.x) - from.x, cy = static_cast<double>(to.y) - from.y,
               cz = static_cast<double>(to.z) - from.z;
  const double jx = static_cast<double>(joint.x) - from.x, jy = static_cast<double>(joint.y) - from.y,
               jz = static_cast<double>(joint.z) - from.z;
  const double chord2 = cx * cx + cy * cy + cz * cz;
  const double ox = cy * jz - cz * jy, oy = cz * jx - cx * jz, oz = cx * jy - cy * jx;
  const double s = straightness;
  return chord2 > 0 && ox * ox + oy * oy + oz * oz > s * s * chord2;
}

// The common outline: every piece has a direction and starts where the one before ends. Both
// tests above are taken for every joint in one pass, on the exact differences of the pieces' end
// points in double laid out as columns (the angle test on these rather than on their float
// roundings, which only a joint within about 1e-7 radians of the threshold angle could tell apart);
// the chord from a piece's start to the next one's end is then the exact sum of the two.
// Returns the number of corners written, or kNoDirection when a piece has no direction.
size_t MeshCutter::CornersOfExactOutline(const Vector3* pt, size_t segs) {
  const size_t rows = segs + 1;  // the first piece again after the last
  if (lanes.size() < 4 * rows) lanes.resize(4 * rows);
  double* __restrict ex = lanes.data();
  double* __restrict ey = ex + rows;
  double* __restrict ez = ey + rows;
  double* __restrict el = ez + rows;
  constexpr double kShortest = kEpsilon * kEpsilon;
  bool all = true;
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 a = pt[2 * k], b = pt[2 * k + 1];
    const double x = static_cast<double>(b.x) - a.x, y = static_cast<double>(b.y) - a.y,
                 z = static_cast<double>(b.z) - a.z, l = x * x + y * y + z * z;
    ex[k] = x, ey[k] = y, ez[k] = z, el[k] = l;
    all &= l > kShortest;
  }
  if (!all) return kNoDirection;
  ex[segs] = ex[0], ey[segs] = ey[0], ez[segs] = ez[0], el[segs] = el[0];
  if (corners.size() < segs) corners.resize(segs);
  Vector3* out = corners.data();
  size_t count = 0;
  const double s2 = static_cast<double>(straightness) * straightness;
  constexpr double kBelowOne = (1.0 - 0x1p-25) * (1.0 - 0x1p-25);
  // Joint k lies between piece k and piece k + 1.
  for (size_t k = 0; k < segs; ++k) {
    const size_t a = k + 1;
    const double dot = ex[k] * ex[a] + ey[k] * ey[a] + ez[k] * ez[a], q = el[k] * el[a];
    const double cx = ex[k] + ex[a], cy = ey[k] + ey[a], cz = ez[k] + ez[a];
    const double chord2 = cx * cx + cy * cy + cz * cz;
    const double ox = cy * ez[k] - cz * ey[k], oy = cz * ex[k] - cx * ez[k], oz = cx * ey[k] - cy * ex[k];
    const double off2 = ox * ox + oy * oy + oz * oz;
    out[count] = pt[2 * k + 1];
    count += ((dot < 0) | (dot * dot < q * kBelowOne)) | ((chord2 > 0) & (off2 > s2 * chord2));
  }
  return count;
}

std::span<const Vector3> MeshCutter::FindRealPolygon(const std::vector<Vector3>& pairs, bool exactJoints) {
  const size_t segs = pairs.size() / 2;
  if (exactJoints && segs >= 2) {
    const size_t count = CornersOfExactOutline(pairs.data(), segs);
    if (count != kNoDirection) return {corners.data(), count};
  }
  return CornersOfAnyOutline(pairs);
}

std::span<const Vector3> MeshCutter::CornersOfAnyOutline(const std::vector<Vector3>& pairs) {
  const size_t segs = pairs.size() / 2;
  corners.clear();
  // Each segment's direction, left unnormalised (the tests above take any length); a piece no
  // longer than the normalize threshold has none.
  directions.resize(segs);
  Vector3* dir = directions.data();
  constexpr float kShortest = kEpsilon * kEpsilon;
  size_t without = 0;
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 d = pairs[2 * k + 1] - pairs[2 * k];
    const bool has = d.sqrMagnitude() > kShortest;
    dir[k] = has ? d : Vector3::zero();
    without += !has;
  }
  if (without == 0) {
    // The common case: every piece is compared with the one after it, both tests taken for each
    // and the joint kept without a branch (which piece turns is the geometry's, not guessable).
    corners.resize(2 * segs);
    Vector3* out = corners.data();
    size_t count = 0;
    const Vector3* pt = pairs.data();
    for (size_t k = 0; k < segs; ++k) {
      const size_t after = k + 1 == segs ? 0 : k + 1;
      const bool turns = AngleAboveThreshold(dir[k], dir[after]);
      const bool off = OffTheLine(pt[2 * k], pt[2 * k + 1], pt[2 * after + 1]);
      const bool corner = turns | off;
      out[count] = pt[2 * k + 1];
      count += corner;
      // Where the chaining bridged a gap the outline resumes at the next piece's start: a corner
      // too, or the cap would leave the gap's sliver open.
      out[count] = pt[2 * after];
      count += !Vector3::Exactly(pt[2 * after], pt[2 * k + 1]);
    }
    corners.resize(count);
    return corners;
  }
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 d1 = dir[k];
    if (Vector3::Exactly(d1, Vector3::zero())) continue;  // no direction, so never a corner
    // Compare with the next segment that has a direction (after the last comes the first). A
    // zero-length piece, from a triangle whose lone vertex lies within rounding of the plane,
    // would otherwise hide the corner before it and leave the cap short of that corner.
    const size_t after = k + 1 == segs ? 0 : k + 1;
    size_t next = after;
    if (Vector3::Exactly(dir[after], Vector3::zero())) {
      next = k;
      for (size_t j = after;; ++j) {
        if (j >= segs) j = 0;
        if (j == k) break;
        if (!Vector3::Exactly(dir[j], Vector3::zero())) {
          next = j;
          break;
        }
      }
    }
    const Vector3 d2 = dir[next];
    const bool corner =
        AngleAboveThreshold(d1, d2) || OffTheLine(pairs[2 * k], pairs[2 * k + 1], pairs[2 * next + 1]);
    if (corner) corners.push_back(pairs[2 * k + 1]);
    // Past a run of such pieces the outline turns where the next segment starts, which may lie
    // short of the normalize threshold from here but still be the true corner: kept with the
    // corner. Where the chaining bridged a gap to the very next piece the outline resumes at its
    // start: kept in any case, or the cap would leave the gap's sliver open.
    const Vector3 turn = pairs[2 * next];
    if (!Vector3::Exactly(turn, pairs[2 * k + 1]) && (corner || next == after)) corners.push_back(turn);
  }
  return corners;
}

void MeshCutter::AddTriangle(std::span<const Vector3> face, int t1, int t2, int t3) {
  // The negative copy is the positive triangle reversed: the same area, the opposite normal.
  const Vector3 p0 = face[t1], p1 = face[t2], p2 = face[t3];
  float twiceArea;
  const Vector3 normal = TempMesh::FaceNormal(p0, p1, p2, twiceArea);
  // Three corners on one line (a corner kept beside a piece too short to have a direction).
  if (twiceArea == 0.0f) [[unlikely]]
    return;
  const Vector3 flipped = -normal;
  const Vector2 none(0, 0);
  // Plain slots, every cursor field read before the first store (see EmitSplit).
  TempMesh::Cursor& pos = capCursors[1];
  TempMesh::Cursor& neg = capCursors[0];
  Vector3 *pv = pos.v, *pn = pos.n, *nv = neg.v, *nn = neg.n;
  Vector2 *pu = pos.uv, *nu = neg.uv;
  int32_t *pt = pos.tri, *nt = neg.tri;
  const int32_t a = pos.vertex, b = neg.vertex;
  pos.tri = pt + 3;
  pos.vertex = a + 3;
  neg.tri = nt + 3;
  neg.vertex = b + 3;
  pos.twiceArea += twiceArea;
  neg.twiceArea += twiceArea;
  pt[0] = a;
  pt[1] = a + 1;
  pt[2] = a + 2;
  pv[a] = p0;
  pv[a + 1] = p1;
  pv[a + 2] = p2;
  nt[0] = b;
  nt[1] = b + 1;
  nt[2] = b + 2;
  nv[b] = p0;
  nv[b + 1] = p2;
  nv[b + 2] = p1;
  for (int k = 0; k < 3; ++k) {
    pn[a + k] = normal;
    pu[a + k] = none;
    nn[b + k] = flipped;
    nu[b + k] = none;
  }
}

}  // namespace cm
