#include "content/HoleShapes.h"

#include <cmath>

namespace cm {

namespace {

std::vector<Vector2> Regular(int n, float radius, float startDeg, Vector2 scale = {1, 1}) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    float a = (startDeg + 360.0f * i / n) * Deg2Rad;
    p.push_back({radius * std::cos(a) * scale.x, radius * std::sin(a) * scale.y});
  }
  return p;
}

// The same hole drawn larger by `k` about its centre and raised by `dy`.
std::vector<Vector2> Scaled(const std::vector<Vector2>& outline, float k, float dy = 0) {
  std::vector<Vector2> p;
  for (Vector2 v : outline) p.push_back({v.x * k, v.y * k + dy});
  return p;
}

// Where the ray from c along d leaves the frame.
Vector2 RayToFrame(Vector2 c, Vector2 d, const HoleShapes::Frame& f) {
  // With c inside the frame each side ahead gives a positive t, and the smallest is the side met
  // first. Components near zero are skipped, as a ray parallel to a side never reaches it.
  float t = 1e30f;
  if (d.x > 1e-9f) t = std::min(t, (f.xMax - c.x) / d.x);
  if (d.x < -1e-9f) t = std::min(t, (f.xMin - c.x) / d.x);
  if (d.y > 1e-9f) t = std::min(t, (f.yMax - c.y) / d.y);
  if (d.y < -1e-9f) t = std::min(t, (f.yMin - c.y) / d.y);
  return c + d * t;
}

// Position of a frame boundary point along the boundary, anticlockwise from the bottom-left corner.
float BoundaryParam(Vector2 p, const HoleShapes::Frame& f) {
  float w = f.xMax - f.xMin, h = f.yMax - f.yMin;
  const float e = 1e-5f;
  // A corner counts as the start of the next side: the bottom-right one fails this test and gets w
  // from the next line, matching cornerParam in WallPieces.
  if (std::fabs(p.y - f.yMin) < e && p.x < f.xMax - e) return p.x - f.xMin;
  if (std::fabs(p.x - f.xMax) < e && p.y < f.yMax - e) return w + (p.y - f.yMin);
  if (std::fabs(p.y - f.yMax) < e && p.x > f.xMin + e) return w + h + (f.xMax - p.x);
  return 2 * w + h + (f.yMax - p.y);
}

}  // namespace

const std::vector<HoleShapes::Shape>& HoleShapes::All() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> s = {
      {"GateSquare", {{-0.4f, -0.39f}, {0.4f, -0.39f}, {0.4f, 0.38f}, {-0.4f, 0.38f}}},
      {"GateOctagon", Regular(8, 0.44f, 22.5f)},
      {"GateHexagon", Regular(6, 0.45f, 0.0f)},
      {"GateTrapezoid", {{-0.44f, -0.38f}, {0.44f, -0.38f}, {0.24f, 0.38f}, {-0.24f, 0.38f}}},
      {"GatePentagon", Regular(5, 0.46f, 90.0f)},
      {"GateDiamond", {{0.0f, -0.45f}, {0.45f, 0.0f}, {0.0f, 0.45f}, {-0.45f, 0.0f}}},
      {"GateParallelogram", {{-0.44f, -0.34f}, {0.16f, -0.34f}, {0.44f, 0.34f}, {-0.16f, 0.34f}}},
      {"GateNarrow", {{-0.21f, -0.44f}, {0.21f, -0.44f}, {0.21f, 0.44f}, {-0.21f, 0.44f}}},
      {"GateTriangle", {{-0.45f, -0.38f}, {0.45f, -0.38f}, {0.0f, 0.42f}}},
      {"GateWedge", {{-0.42f, -0.4f}, {0.42f, -0.4f}, {0.42f, 0.1f}, {0.0f, 0.42f}, {-0.42f, 0.1f}}},
      // The first levels' holes: wider than the block (0.475 from its centre) on every side but the
      // ones to cut, so each needs exactly the cuts it teaches: one corner, the top, two corners.
      {"GateCorner", {{-0.51f, -0.51f}, {0.51f, -0.51f}, {0.51f, -0.02f}, {-0.02f, 0.51f}, {-0.51f, 0.51f}}},
      {"GateLow", {{-0.51f, -0.51f}, {0.51f, -0.51f}, {0.51f, 0.2f}, {-0.51f, 0.2f}}},
      {"GateRoof", {{-0.51f, -0.51f}, {0.51f, -0.51f}, {0.51f, 0.0f}, {0.12f, 0.51f}, {-0.12f, 0.51f}, {-0.51f, 0.0f}}},
      // The top cut higher than GateLow's, so a first straight cut has room to miss.
      {"GateLowWide", {{-0.51f, -0.51f}, {0.51f, -0.51f}, {0.51f, 0.32f}, {-0.51f, 0.32f}}},
    };
    // Each shape is first met larger: fewer of its edges bite the block, and those by less, so
    // its cuts may miss by more. Every edge either clears the block by 0.03 or more or bites it
    // by 0.012 or more: never so near that the planner's margin decides whether it is cut.
    const struct {
      const char* name;
      float k, dy;
    } wide[] = {{"GateWedge", 1.22f, -0.02f},    {"GateOctagon", 1.25f, 0},          {"GateHexagon", 1.3f, 0},
                {"GatePentagon", 1.25f, -0.04f}, {"GateTrapezoid", 1.23f, -0.04f},   {"GateSquare", 1.15f, -0.06f},
                {"GateParallelogram", 1.31f, -0.06f}, {"GateDiamond", 1.23f, 0.04f}, {"GateTriangle", 1.33f, 0},
                {"GateNarrow", 1.15f, 0}};
    for (const auto& w : wide)
      for (size_t i = 0; i < s.size(); ++i)
        if (s[i].name == w.name) {
          s.push_back({s[i].name + kWide, Scaled(s[i].outline, w.k, w.dy)});
          break;
        }
    return s;
  }();
  return shapes;
}

std::string HoleShapes::Form(const std::string& name) {
  const std::string wide(kWide);
  if (name.size() > wide.size() && name.compare(name.size() - wide.size(), wide.size(), wide) == 0)
    return name.substr(0, name.size() - wide.size());
  return name;
}

// Names are compared without the "Portals/" prefix that GateTemplates adds. The pointer stays
// valid because the table is a function static.
const HoleShapes::Shape* HoleShapes::Find(const std::string& name) {
  for (const Shape& s : All())
    if (s.name == name) return &s;
  return nullptr;
}

Vector2 HoleShapes::Centroid(const std::vector<Vector2>& p) {
  double a = 0, cx = 0, cy = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % p.size()];
    double c = static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    a += c;
    cx += (u.x + v.x) * c;
    cy += (u.y + v.y) * c;
  }
  if (std::fabs(a) < 1e-12) return {};
  // a is twice the signed area, so the usual division by six areas becomes 3 * a; its sign
  // cancels, so either winding works.
  return {static_cast<float>(cx / (3 * a)), static_cast<float>(cy / (3 * a))};
}

std::vector<std::vector<Vector2>> HoleShapes::WallPieces(const std::vector<Vector2>& hole, const Frame& f) {
  std::vector<std::vector<Vector2>> pieces;
  const size_t n = hole.size();
  if (n < 3) return pieces;
  Vector2 c = Centroid(hole);
  std::vector<Vector2> hit(n);
  std::vector<float> param(n);
  for (size_t i = 0; i < n; ++i) {
    hit[i] = RayToFrame(c, (hole[i] - c).normalized(), f);
    param[i] = BoundaryParam(hit[i], f);
  }
  const float w = f.xMax - f.xMin, h = f.yMax - f.yMin, total = 2 * (w + h);
  const Vector2 corners[4] = {{f.xMax, f.yMin}, {f.xMax, f.yMax}, {f.xMin, f.yMax}, {f.xMin, f.yMin}};
  const float cornerParam[4] = {w, w + h, 2 * w + h, total};
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    // Anticlockwise: hole edge i -> j seen from outside runs clockwise, so walk the piece as
    // hole[j], hole[i], hit[i], corners between, hit[j].
    std::vector<Vector2> piece = {hole[j], hole[i], hit[i]};
    float from = param[i], to = param[j];
    // The piece crosses the bottom-left corner, where the parameter restarts. GateDiamond's last
    // edge goes from 2w + h + 1.5 on the left to 1.6 on the bottom; to becomes total + 1.6, and
    // the corner at total falls between.
    if (to <= from) to += total;
    // The second lap finds corners past the restart, in rising order so the outline does not cross
    // itself.
    for (int lap = 0; lap < 2; ++lap)
      for (int k = 0; k < 4; ++k) {
        float cp = cornerParam[k] + lap * total;
        // The margin drops a corner that a ray hits exactly, which would otherwise repeat a point.
        if (cp > from + 1e-5f && cp < to - 1e-5f) piece.push_back(corners[k]);
      }
    piece.push_back(hit[j]);
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace cm
