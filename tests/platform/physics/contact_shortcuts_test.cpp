// The physics world's two shortcuts, on small scenes: pairs that only ride along with their
// common root keep their answer without a narrowphase, and convex hulls keep only their corners.
// Both must report exactly what a full check would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/support/Boxes.h"

namespace cm {
namespace {

using Lines = std::vector<std::string>;

class Recorder : public BehaviourT<Recorder> {
 public:
  Lines* out = nullptr;
  void OnOverlapEnter(Collider* o) override { out->push_back(name() + " enter " + o->name()); }
  void OnOverlapExit(Collider* o) override { out->push_back(name() + " exit " + o->name()); }
};

// A closed box mesh; `extra` adds points that are no corner: edge midpoints, face centres and
// twins of the corners a hair inside, as a mesh cut several times carries them.
std::shared_ptr<Mesh> BoxMesh(Vector3 size, bool extra) {
  auto m = std::make_shared<Mesh>();
  test::AppendCornerBox(*m, {0, 0, 0}, size);
  if (extra) {
    const std::vector<Vector3> corners = m->vertices;
    for (size_t i = 0; i < corners.size(); ++i) {
      m->vertices.push_back(corners[i] * 0.9999999f);
      for (size_t j = i + 1; j < corners.size(); ++j) m->vertices.push_back((corners[i] + corners[j]) * 0.5f);
    }
    // Unused by the triangles, as split points left behind are; the hull reads every vertex.
  }
  m->RecalculateBounds();
  return m;
}

class ContactShortcuts : public testing::Test {
 protected:
  Engine engine;
  BulletPhysics physics{engine};
  Scene& scene = engine.scene();
  Lines log;

  SceneObject* Object(const std::string& name, Transform* parent, Vector3 local) {
    SceneObject* o = scene.Create(name, parent);
    o->transform()->setLocalPosition(local);
    o->AddBehaviour<Recorder>()->out = &log;
    return o;
  }
  static void Hull(SceneObject* o, Vector3 size, bool extra = false) {
    auto* mc = o->AddBehaviour<MeshCollider>();
    mc->commonMesh = BoxMesh(size, extra);
    mc->convex = true;
    mc->isTrigger = true;
  }
  static void Solid(SceneObject* o, Vector3 size) { o->AddBehaviour<BoxCollider>()->size = size; }
  Lines Frame() {
    log.clear();
    engine.Frame(0.02f);
    return log;
  }
};

TEST_F(ContactShortcuts, PairsUnderOneRootAreCheckedAgainWhenEitherMovesWithinIt) {
  SceneObject* root = scene.Create("Mover");
  SceneObject* arm = scene.Create("Arm", root->transform());
  SceneObject* block = Object("Block", arm->transform(), {0, 0, 0});
  Hull(block, {1, 1, 1});
  SceneObject* core = Object("Core", root->transform(), {0.6f, 0, 0});  // overlaps the block's face
  Solid(core, {0.3f, 0.3f, 0.3f});
  SceneObject* apart = Object("Apart", root->transform(), {0, 0.8f, 0});  // a gap of 0.1 above
  Solid(apart, {0.4f, 0.4f, 0.4f});

  EXPECT_EQ(Frame(), (Lines{"Block enter Core", "Core enter Block"}));
  // Carried along, turned and moved again: the same pairs, nothing reported.
  for (int i = 0; i < 20; ++i) {
    root->transform()->setPosition({0.37f * i, 0.1f * i, -1.3f * i});
    root->transform()->setLocalEulerAngles({7.0f * i, 13.0f * i, 3.0f * i});
    EXPECT_TRUE(Frame().empty()) << "step " << i;
  }
  // A move within the hierarchy, at any level of it, is checked while the root keeps moving.
  struct Step {
    const char* what;
    std::function<void()> move;
    Lines expected;
  };
  const std::vector<Step> steps = {
      {"core moved off", [&] { core->transform()->setLocalPosition({1.0f, 0, 0}); },
       {"Block exit Core", "Core exit Block"}},
      {"block raised into the gap", [&] { block->transform()->setLocalPosition({0, 0.15f, 0}); },
       {"Block enter Apart", "Apart enter Block"}},
      {"arm turned: the block swings away", [&] { arm->transform()->setLocalEulerAngles({0, 0, 90}); },
       {"Block exit Apart", "Apart exit Block"}},
      {"arm turned back", [&] { arm->transform()->setLocalEulerAngles({0, 0, 0}); },
       {"Block enter Apart", "Apart enter Block"}},
      {"core back", [&] { core->transform()->setLocalPosition({0.6f, 0, 0}); }, {"Block enter Core", "Core enter Block"}},
      {"core taken out of the hierarchy where it is", [&] { core->transform()->SetParent(nullptr, true); }, {}},
      // The block and Apart still ride together; the core, on its own now, stays behind.
      {"root moved away", [&] { root->transform()->setPosition({5, 1, 2}); }, {"Block exit Core", "Core exit Block"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.move();
    // Along the root's own axes: small enough to keep the core in the block after it leaves.
    Transform* r = root->transform();
    r->setPosition(r->position() + r->rotation() * Vector3(0.2f, 0, 0.3f));
    EXPECT_EQ(Frame(), s.expected);
  }
}

TEST_F(ContactShortcuts, AMeshChangedUnderAMovingRootIsCheckedAgain) {
  SceneObject* root = scene.Create("Mover");
  SceneObject* block = Object("Block", root->transform(), {0, 0, 0});
  Hull(block, {1, 1, 1});
  SceneObject* core = Object("Core", root->transform(), {0.6f, 0, 0});
  Solid(core, {0.3f, 0.3f, 0.3f});
  EXPECT_EQ(Frame(), (Lines{"Block enter Core", "Core enter Block"}));
  // The block is cut narrower while it rides on: the core no longer reaches it.
  auto* mc = block->GetBehaviour<MeshCollider>();
  mc->commonMesh = BoxMesh({0.8f, 1, 1}, false);
  root->transform()->setPosition({0, 0, 1});
  EXPECT_EQ(Frame(), (Lines{"Block exit Core", "Core exit Block"}));
}

// A hull with points that are no corner touches exactly where the plain box does: a probe a hair
// outside each face and corner stays apart, a hair inside touches.
TEST_F(ContactShortcuts, HullsWithPointsBesideTheirCornersTouchWhereThePlainBoxDoes) {
  const float hair = 1e-3f;
  const float probe = 0.1f;
  std::vector<Vector3> directions;
  for (int i = 0; i < 8; ++i) directions.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
  for (Vector3 axis : {Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(0, 0, 1)}) directions.push_back(axis);
  for (bool extra : {false, true}) {
    for (Vector3 d : directions) {
      for (float gap : {hair, -hair}) {
        SCOPED_TRACE(std::string(extra ? "with extra points" : "plain") + " toward (" + std::to_string(d.x) + ", " +
                     std::to_string(d.y) + ", " + std::to_string(d.z) + "), gap " + std::to_string(gap));
        SceneObject* block = Object("Block", nullptr, {0, 0, 0});
        Hull(block, {1, 1, 1}, extra);
        // The probe's nearest corner or face sits `gap` beyond the block's along each axis of d.
        Vector3 at;
        for (int k = 0; k < 3; ++k) {
          float c = (&d.x)[k];
          (&at.x)[k] = c == 0 ? 0 : c * (0.5f + probe * 0.5f + gap);
        }
        SceneObject* p = Object("Probe", nullptr, at);
        Solid(p, Vector3::one() * probe);
        Lines l = Frame();
        bool touched = std::count(l.begin(), l.end(), "Block enter Probe") == 1;
        EXPECT_EQ(touched, gap < 0);
        SceneObject::Destroy(block);
        SceneObject::Destroy(p);
        Frame();
      }
    }
  }
}

}  // namespace
}  // namespace cm
