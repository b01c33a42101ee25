// NearestPointIndex: repeated "take the point nearest to here" over a fixed set of points, in
// near-linear time overall.
//
// Order and ties. TakeClosest returns exactly what a linear scan would: the remaining point with
// the smallest Vector3::Distance to the query, the lowest index among equal distances. The grid
// only decides which points are compared; the comparison itself is that same float distance, and
// the search stops only once every unvisited cell lies farther away than the best found, with a
// margin well above float rounding. Points with a non-finite coordinate make the whole index fall
// back to the linear scan, whose comparisons such points would otherwise upset.
//
// The grid is a dense array of square cells over the points' x/z bounds, about one point per
// cell (a row of points gets cells as long as their spacing), so memory is linear in the points.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class NearestPointIndex {
 public:
  /// Indexes `points`; entries with `live[i] == false` are never returned.
  NearestPointIndex(std::vector<Vector3> points, const std::vector<bool>& live);

  /// The index of the remaining point nearest to `from`, removed from the set; -1 when empty.
  int TakeClosest(Vector3 from);
  int remaining() const { return remaining_; }

 private:
  int TakeLinear(Vector3 from);
  void Remove(int i);
  int CellX(float x) const;
  int CellZ(float z) const;

  std::vector<Vector3> points_;
  std::vector<bool> live_;
  int remaining_ = 0;
  bool linear_ = false;
  float minX_ = 0, minZ_ = 0, cell_ = 1;
  int nx_ = 1, nz_ = 1;
  /// Points of each cell (unordered: ties are settled by index, not by place in a cell).
  std::vector<std::vector<int>> cells_;
  /// Where each point sits in its cell's list.
  std::vector<int> slot_;
  std::vector<int> cellOf_;
};

}  // namespace cm
