#include "motion/NearestPointIndex.h"

#include <algorithm>
#include <cmath>

namespace cm {

NearestPointIndex::NearestPointIndex(std::vector<Vector3> points, const std::vector<bool>& live)
    : points_(std::move(points)), live_(live) {
  live_.resize(points_.size(), false);
  float maxX = 0, maxZ = 0;
  bool first = true;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (!live_[i]) continue;
    const Vector3& p = points_[i];
    ++remaining_;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) linear_ = true;
    if (first) {
      minX_ = maxX = p.x;
      minZ_ = maxZ = p.z;
      first = false;
    } else {
      minX_ = std::min(minX_, p.x);
      maxX = std::max(maxX, p.x);
      minZ_ = std::min(minZ_, p.z);
      maxZ = std::max(maxZ, p.z);
    }
  }
  if (linear_ || remaining_ == 0) return;

  // Cell side: about one point per cell over the area, or the mean spacing along a row.
  const double w = static_cast<double>(maxX) - minX_, h = static_cast<double>(maxZ) - minZ_;
  const double n = remaining_;
  double side = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
  if (!(side > 0)) side = 1;
  cell_ = static_cast<float>(side);
  nx_ = static_cast<int>(w / side) + 1;
  nz_ = static_cast<int>(h / side) + 1;
  cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_), {});
  slot_.assign(points_.size(), -1);
  cellOf_.assign(points_.size(), -1);
  for (size_t i = 0; i < points_.size(); ++i) {
    if (!live_[i]) continue;
    int c = CellZ(points_[i].z) * nx_ + CellX(points_[i].x);
    cellOf_[i] = c;
    slot_[i] = static_cast<int>(cells_[c].size());
    cells_[c].push_back(static_cast<int>(i));
  }
}

namespace {
// Clamped in floating point first: a far query must not overflow the conversion.
int CellOf(double offset, float cell, int count) {
  return static_cast<int>(std::clamp(offset / cell, 0.0, static_cast<double>(count - 1)));
}
}  // namespace

int NearestPointIndex::CellX(float x) const { return CellOf(static_cast<double>(x) - minX_, cell_, nx_); }

int NearestPointIndex::CellZ(float z) const { return CellOf(static_cast<double>(z) - minZ_, cell_, nz_); }

void NearestPointIndex::Remove(int i) {
  live_[static_cast<size_t>(i)] = false;
  --remaining_;
  if (linear_) return;
  std::vector<int>& c = cells_[static_cast<size_t>(cellOf_[i])];
  int s = slot_[i];
  c[s] = c.back();
  slot_[c[s]] = s;
  c.pop_back();
}

int NearestPointIndex::TakeLinear(Vector3 from) {
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (!live_[i]) continue;
    float d = Vector3::Distance(points_[i], from);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  if (best >= 0) Remove(best);
  return best;
}

int NearestPointIndex::TakeClosest(Vector3 from) {
  if (remaining_ == 0) return -1;
  if (linear_ || !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(from.z)) return TakeLinear(from);

  // Rings of cells around the query's cell (clamped into the grid: a query outside the bounds
  // starts from the nearest edge cell, and the ring's distance bound is measured from the query).
  const int qx = CellX(from.x), qz = CellZ(from.z);
  const double fx = (static_cast<double>(from.x) - minX_) / cell_, fz = (static_cast<double>(from.z) - minZ_) / cell_;
  int best = -1;
  float bestDistance = 0;
  const int maxRing = std::max({qx, nx_ - 1 - qx, qz, nz_ - 1 - qz});
  for (int r = 0; r <= maxRing; ++r) {
    if (best >= 0) {
      // Every cell of ring r lies outside the square of rings < r around the query's cell; its
      // nearest x/z distance to the query is at least this much (in cells).
      // Sides of the ring that fall outside the grid hold no cells and bound nothing.
      double gap = INFINITY;
      if (qx - r >= 0) gap = std::min(gap, fx - (qx - r + 1));
      if (qx + r < nx_) gap = std::min(gap, (qx + r) - fx);
      if (qz - r >= 0) gap = std::min(gap, fz - (qz - r + 1));
      if (qz + r < nz_) gap = std::min(gap, (qz + r) - fz);
      if (gap * cell_ > static_cast<double>(bestDistance) * (1 + 1e-5) + 1e-6) break;
    }
    const int x0 = qx - r, x1 = qx + r, z0 = qz - r, z1 = qz + r;
    for (int z = std::max(z0, 0); z <= std::min(z1, nz_ - 1); ++z) {
      const bool edgeRow = z == z0 || z == z1;
      const int step = edgeRow ? 1 : std::max(1, x1 - x0);
      for (int x = x0; x <= x1; x += step) {
        if (x < 0 || x >= nx_) continue;
        for (int i : cells_[static_cast<size_t>(z) * nx_ + x]) {
          float d = Vector3::Distance(points_[static_cast<size_t>(i)], from);
          if (best < 0 || d < bestDistance || (d == bestDistance && i < best)) {
            best = i;
            bestDistance = d;
          }
        }
      }
    }
  }
  if (best >= 0) Remove(best);
  return best;
}

}  // namespace cm
