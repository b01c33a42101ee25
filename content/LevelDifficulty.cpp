#include "content/LevelDifficulty.h"

#include <algorithm>
#include <cmath>

#include "content/CutPlanner.h"
#include "content/ElementLayout.h"
#include "content/GameScene.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "game/GameController.h"
#include "game/LevelTable.h"
#include "motion/MainObjMovement.h"
#include "motion/NearestPointIndex.h"

namespace cm {

namespace {

// Where the mover stands when the run starts (the follower's start position).
constexpr Vector3 kStart{0, 0, -13};

std::vector<Vector2> UncutBlock() {
  const float h = GameScene::kBlockScale * 0.5f;
  return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

// The hole edge a planned cut runs along: parallel to it, `margin` inside.
int EdgeOf(const CutPlanner::Cut& cut, const std::vector<Vector2>& hole, float margin) {
  int best = -1;
  float bestError = 1e-3f;
  for (size_t i = 0; i < hole.size(); ++i) {
    Vector2 a = hole[i], b = hole[(i + 1) % hole.size()];
    Vector2 d = (b - a).normalized();
    Vector2 inward(-d.y, d.x);
    float error = Vector2::Distance(cut.a, a + inward * margin) + Vector2::Distance(cut.b, b + inward * margin);
    if (error < bestError) best = static_cast<int>(i), bestError = error;
  }
  return best;
}

struct PathPoint {
  Vector3 position;
  bool turn = false;
  int element = -1;  ///< index into the level's elements
  int point = -1;    ///< index into the element's layout points
};

}  // namespace

float LevelDifficulty::Slack(const std::vector<Vector2>& block, const std::vector<Vector2>& hole,
                             const std::vector<int>& edges, float fill) {
  const float holeArea = MeshBuilder::SignedArea(hole);
  auto passes = [&](float inset) {
    std::vector<Vector2> cur = block;
    for (int i : edges) {
      Vector2 a = hole[i], b = hole[(i + 1) % hole.size()];
      Vector2 d = (b - a).normalized();
      Vector2 in = Vector2(-d.y, d.x) * inset;
      std::vector<Vector2> kept = CutPlanner::ClipLeft(cur, a + in, b + in);
      float keptArea = MeshBuilder::SignedArea(kept), curArea = MeshBuilder::SignedArea(cur);
      if (keptArea <= curArea - keptArea) return false;  // the other piece would ride on
      cur = kept;
    }
    return CutPlanner::Inside(cur, hole, -1e-4f) && MeshBuilder::SignedArea(cur) >= fill * holeArea;
  };
  if (!passes(0)) return 0;
  float lo = 0, hi = GameScene::kBlockScale * 0.5f;
  while (hi - lo > 1e-4f) {
    float mid = (lo + hi) * 0.5f;
    (passes(mid) ? lo : hi) = mid;
  }
  return lo;
}

LevelDifficulty::Gate LevelDifficulty::MeasureHole(const std::string& shape, float seconds) {
  Gate g;
  g.shape = shape;
  g.seconds = seconds;
  const HoleShapes::Shape* s = HoleShapes::Find(shape);
  if (!s) return g;
  const std::vector<Vector2> block = UncutBlock();
  CutPlanner::Plan plan = CutPlanner::PlanCuts(block, s->outline, kPlanMargin);
  g.ok = plan.ok;
  g.cuts = static_cast<int>(plan.cuts.size());
  std::vector<int> edges;
  for (const auto& cut : plan.cuts) {
    int e = EdgeOf(cut, s->outline, kPlanMargin);
    if (e < 0) g.ok = false;
    else edges.push_back(e);
  }
  // A perfect pass: the block's volume at least `precision` of the hole's; both are as deep,
  // so it is the share of the hole's cross-section.
  if (g.ok) g.slack = Slack(block, s->outline, edges, GameController::precision);
  g.secondsPerCut = g.cuts > 0 ? seconds / static_cast<float>(g.cuts) : seconds;
  return g;
}

std::vector<std::pair<std::string, float>> LevelDifficulty::GateWindows(const std::string& line, float speed) {
  // The path as the follower orders it: the nearest-neighbour chain from the start, over the
  // elements' points in the order the level build makes them.
  struct Element {
    Vector3 portal;
    std::string gate;
    std::string templateName;
  };
  std::vector<Element> elements;
  std::vector<PathPoint> points;
  const std::vector<std::string> cells = LevelTable::Cells(line);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    std::optional<LevelTable::Cell> c = LevelTable::ReadCell(i, cells[i]);
    const ElementLayout::Element* layout = c ? ElementLayout::Find(c->templateName) : nullptr;
    if (!layout) continue;
    const Quaternion turn = Quaternion::Euler(0, c->yaw, 0);
    Element e;
    e.templateName = c->templateName;
    e.portal = c->position + turn * layout->portalPoint;
    e.portal.y = 0;
    if (layout->carriesGate && c->gateText != "S") e.gate = c->gateText;
    for (size_t p = 0; p < layout->points.size(); ++p)
      points.push_back({c->position + turn * layout->points[p].local,
                        layout->points[p].name.find("rot") != std::string::npos, static_cast<int>(elements.size()),
                        static_cast<int>(p)});
    elements.push_back(e);
  }
  std::vector<Vector3> positions;
  for (const auto& p : points) positions.push_back(p.position);
  NearestPointIndex index(positions, std::vector<bool>(positions.size(), true));
  std::vector<PathPoint> path = {{kStart, false, -1}};
  for (int k; (k = index.TakeClosest(path.back().position)) >= 0;) path.push_back(points[k]);

  // The follower's own motion, frame by frame: straight runs at `speed`; when a turn's entry
  // becomes the target, the pivot at the corner swings it toward the exit at 2 pi x speed
  // degrees a second while the mover chases it, until it is kTurnEnd from the exit.
  std::vector<float> gateTimes;
  std::vector<std::string> gateShapes;
  std::vector<size_t> ahead;  // gated elements not yet reached
  for (size_t e = 0; e < elements.size(); ++e)
    if (!elements[e].gate.empty()) ahead.push_back(e);
  const int count = static_cast<int>(path.size());
  Vector3 mover = kStart, entry;
  Vector3 centre;
  int k = 0, sense = -1;
  bool rotating = false;
  double now = 0;
  const float dt = kFrameSeconds, step = speed * dt;
  for (int frame = 0; frame < kMaxFrames && k < count && !ahead.empty(); ++frame, now += dt) {
    if (rotating) {
      const float a = speed * dt * static_cast<float>(sense) * kPI * 2 * Deg2Rad;
      const Vector3 r = entry - centre;
      entry = centre + Vector3(r.x * std::cos(a) + r.z * std::sin(a), 0, -r.x * std::sin(a) + r.z * std::cos(a));
      if (Vector3::Distance(entry, path[k + 1].position) < kTurnEnd) {
        rotating = false;
        k += 2;
        if (k >= count) break;
      }
    }
    const Vector3 goal = rotating ? entry : path[k].position;
    const Vector3 from = mover;
    mover = Vector3::MoveTowards(mover, goal, step);
    // A gate's wall stands between its straight's two points: the block reaches it on this run.
    const Vector3 run = mover - from;
    for (size_t i = 0; i < ahead.size() && run.magnitude() > 1e-6f; ++i) {
      const Element& e = elements[ahead[i]];
      const Vector3 to = e.portal - from;
      const float along = Vector3::Dot(to, run.normalized());
      if (along < -1e-4f || along > run.magnitude() + 1e-4f || (to - run.normalized() * along).magnitude() > 1e-3f)
        continue;
      gateShapes.push_back(e.gate);
      gateTimes.push_back(static_cast<float>(now + along / speed));
      ahead.erase(ahead.begin() + static_cast<long>(i));
      break;
    }
    if (rotating || Vector3::Distance(mover, goal) >= 0.001f) continue;
    if (++k >= count) break;
    if (path[k].turn && k + 1 < count) {
      const std::string& templateName = elements[path[k].element].templateName;
      const std::string& name = ElementLayout::Find(templateName)->points[path[k].point].name;
      entry = path[k].position;
      MainObjMovement::TurnFor(templateName.substr(templateName.find('_') + 1), !name.empty() && name.back() == 'R',
                               entry, path[k + 1].position, centre, sense);
      rotating = true;
    }
  }
  std::vector<std::pair<std::string, float>> out;
  for (size_t g = 0; g < gateTimes.size(); ++g) {
    float from = g == 0 ? 0.0f : gateTimes[g - 1] + kPlusDistance / speed;
    out.push_back({gateShapes[g], gateTimes[g] - from});
  }
  return out;
}

LevelDifficulty::Level LevelDifficulty::Measure(const std::string& line, float speed) {
  Level level;
  level.ok = true;
  bool first = true;
  for (const auto& [shape, seconds] : GateWindows(line, speed)) {
    Gate g = MeasureHole(shape, seconds);
    level.ok = level.ok && g.ok;
    level.cuts += g.cuts;
    level.slack = first ? g.slack : std::min(level.slack, g.slack);
    if (g.cuts > 0) level.secondsPerCut = level.secondsPerCut > 0 ? std::min(level.secondsPerCut, g.secondsPerCut)
                                                                   : g.secondsPerCut;
    first = false;
    level.gates.push_back(g);
  }
  level.ok = level.ok && !level.gates.empty();
  return level;
}

}  // namespace cm
