#include <gtest/gtest.h>

#include <memory>

#include "motion/WallFade.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshDrawer.h"

using namespace cm;

namespace {

// A camera six units behind its target along +z, two walls sharing one material on the target's
// way, another beside the path (another piece of it), and a sign at the first wall.
class WallFadeTest : public testing::Test {
 protected:
  void SetUp() override {
    wallMat->setColor(Color(0.35f, 0.66f, 0.94f, 1));
    target = SceneObject::Create("Target")->transform();
    camera = SceneObject::Create("Camera");
    fade = camera->AddBehaviour<WallFade>();
    fade->target = target;
    first = Wall("Wall0", {0, 0.6f, 10});
    second = Wall("Wall1", {0, 0.6f, 25});
    beside = Wall("Beside", {15, 0.6f, 8});
    sign = SceneObject::Create("Sign");
    sign->transform()->setPosition({0, 1.7f, 9.75f});
    SceneObject* stroke = SceneObject::Create("Stroke", sign->transform());
    stroke->AddBehaviour<MeshDrawer>()->setMaterial(wallMat);
    fade->also = {sign};
  }
  SceneObject* Wall(const char* name, Vector3 at) {
    SceneObject* w = SceneObject::Create(name);
    w->tag = "Portal";
    w->transform()->setPosition(at);
    w->AddBehaviour<MeshDrawer>()->setMaterial(wallMat);
    w->AddBehaviour<BoxCollider>()->size = {3.2f, 2.1f, 0.2f};
    return w;
  }
  // The target at `z`, the camera six behind and above it, one frame run.
  void At(float z) {
    target->setPosition({0, 0.6f, z});
    camera->transform()->setPosition({0, 2.6f, z - 6});
    engine.Frame(1.0f / 60);
  }
  static float Alpha(SceneObject* o) { return o->GetBehaviourInChildren<MeshDrawer>()->sharedMaterial->color().a; }

  Engine engine;
  std::shared_ptr<Material> wallMat = std::make_shared<Material>("Lit");
  Transform* target = nullptr;
  SceneObject* camera = nullptr;
  WallFade* fade = nullptr;
  SceneObject *first = nullptr, *second = nullptr, *beside = nullptr, *sign = nullptr;
};

}  // namespace

// Walls ahead of the target keep their look; the one it has gone through fades out, with its
// sign, before the camera reaches it, smoothly; the shared material, the wall's colour and its
// collider are left as they were, and a wall on another piece of the path is left alone.
TEST_F(WallFadeTest, OnlyAWallTheTargetHasPassedFadesAndOnlyItsLook) {
  At(5);
  for (SceneObject* w : {first, second, beside, sign}) EXPECT_FLOAT_EQ(Alpha(w), 1) << w->name;
  At(10 + fade->fadeFrom);  // the block just out of the wall
  EXPECT_FLOAT_EQ(Alpha(first), 1);
  float last = 1;
  for (float past = fade->fadeFrom + 0.2f; past < fade->fadeTo; past += 0.2f) {
    At(10 + past);
    EXPECT_LT(Alpha(first), last) << past << " beyond the wall";
    EXPECT_GT(Alpha(first), 0) << past << " beyond the wall";
    EXPECT_LT(std::fabs(Alpha(first) - last), 0.3f) << "the fade jumps at " << past;
    last = Alpha(first);
  }
  At(10 + fade->fadeTo);
  EXPECT_FLOAT_EQ(Alpha(first), 0);
  EXPECT_FLOAT_EQ(Alpha(sign), 0);
  // The camera, six behind the target, is still short of the wall: it is gone before it gets there.
  EXPECT_LT(camera->transform()->position().z, 10);
  EXPECT_FLOAT_EQ(Alpha(second), 1);
  EXPECT_FLOAT_EQ(Alpha(beside), 1) << "a wall beside the path faded";
  EXPECT_FLOAT_EQ(wallMat->color().a, 1) << "the shared material changed";
  const Color c = first->GetBehaviour<MeshDrawer>()->sharedMaterial->color();
  EXPECT_FLOAT_EQ(c.r, 0.35f);
  EXPECT_FLOAT_EQ(c.b, 0.94f);
  EXPECT_TRUE(first->GetBehaviour<BoxCollider>()->enabled());
  EXPECT_EQ(first->tag, "Portal");
  // A sign moved on to the next gate shows again.
  sign->transform()->setPosition({0, 1.7f, 24.75f});
  At(10 + fade->fadeTo + 0.1f);
  EXPECT_FLOAT_EQ(Alpha(sign), 1);
}

TEST(WallFadeOpacity, SmoothstepBetweenItsEnds) {
  struct Case {
    float past, from, to, want;
  };
  for (const Case& c : {Case{-3, 0.6f, 2.4f, 1}, Case{0.6f, 0.6f, 2.4f, 1}, Case{1.5f, 0.6f, 2.4f, 0.5f},
                        Case{2.4f, 0.6f, 2.4f, 0}, Case{9, 0.6f, 2.4f, 0}, Case{0.5f, 1, 1, 1}, Case{1, 1, 1, 0}})
    EXPECT_NEAR(WallFade::Opacity(c.past, c.from, c.to), c.want, 1e-5f) << c.past << " in " << c.from << ".." << c.to;
  EXPECT_NEAR(WallFade::Opacity(0.6f + 1.8f * 0.25f, 0.6f, 2.4f), 1 - 0.15625f, 1e-5f);  // eased, not linear
}
