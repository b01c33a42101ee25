// The game's juice: the perfect run's rising chime, the wall touch (slow motion, shake, flash),
// confetti on a perfect pass, sparks along a cut, and the drawn-only block pulse.
#include <cmath>
#include <memory>
#include <vector>

#include "game/GameHooks.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "ui/BlockPulse.h"
#include "ui/EffectsController.h"
#include "ui/ParticleBurst.h"
#include "ui/ViewNudge.h"
#include "UiScene.h"

namespace cmtest {
namespace {

class Effects : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    SceneObject* o = SceneObject::Create("Effects");
    o->SetShown(false);
    sparks = SceneObject::Create("Sparks", o->transform())->AddBehaviour<ParticleBurst>();
    confetti = SceneObject::Create("Confetti", o->transform())->AddBehaviour<ParticleBurst>();
    confetti->colours = {Color(1, 0, 1), Color(0, 1, 1)};
    nudge = camera->sceneObject()->AddBehaviour<ViewNudge>();
    fx = o->AddBehaviour<EffectsController>();
    fx->sparks = sparks;
    fx->confetti = confetti;
    fx->nudge = nudge;
    o->SetShown(true);
    engine.Frame(kDt);
  }
  // A gate of two wall pieces (tag "Portal") round a hole that is not a wall.
  SceneObject* Gate() {
    SceneObject* gate = SceneObject::Create("gate");
    gate->tag = "Portal";
    wallMaterial = std::make_shared<Material>("Lit");
    wallMaterial->setColor(Color(0.35f, 0.66f, 0.94f));
    for (const char* n : {"Wall0", "Wall1", "Hole"}) {
      SceneObject* w = SceneObject::Create(n, gate->transform());
      if (std::string(n) != "Hole") w->tag = "Portal";
      w->AddBehaviour<MeshDrawer>()->setMaterial(wallMaterial);
    }
    return gate;
  }
  bool White(SceneObject* o) const {
    const Material* m = o->GetBehaviour<MeshDrawer>()->sharedMaterial.get();
    return m->shader == "Unlit" && m->color() == Color::white();
  }

  ParticleBurst* sparks = nullptr;
  ParticleBurst* confetti = nullptr;
  ViewNudge* nudge = nullptr;
  EffectsController* fx = nullptr;
  std::shared_ptr<Material> wallMaterial;
};

// Passes (P perfect, g good, W a wall touch) and the semitones the perfect chime is raised by
// after them: one per perfect pass after the first in a row, at most twelve.
TEST_F(Effects, ThePerfectChimeRisesASemitonePerPerfectPassInARowUpToAnOctave) {
  struct Case {
    const char* passes;
    int semitones;
  };
  for (Case c : {Case{"P", 0}, Case{"PP", 1}, Case{"PPPP", 3}, Case{"PPPPPPPPPPPPPPPPPP", 12}, Case{"PPPg", 0},
                 Case{"PPPgPP", 1}, Case{"PPPW", 0}, Case{"PPPWP", 0}}) {
    SCOPED_TRACE(c.passes);
    sound->perfectRun = 0;
    for (const char* p = c.passes; *p; ++p) {
      if (*p == 'W')
        GameHooks::WallTouched(nullptr);
      else
        GameHooks::GatePassed(*p == 'P' ? 300.0f : 250.0f);
    }
    const float step = std::exp2(static_cast<float>(c.semitones) / 12.0f);
    for (int i = 0; i < 40; ++i) {
      sound->PlaySound(SoundController::sperfectf);
      ASSERT_GE(source->pitch, 0.95f * step - 1e-5f);
      ASSERT_LE(source->pitch, 1.05f * step + 1e-5f);
      sound->PlaySound(SoundController::sgate);  // other sounds keep their own pitch
      ASSERT_GE(source->pitch, 0.95f);
      ASSERT_LE(source->pitch, 1.05f);
    }
    Run(0.3f);  // any slow motion from the wall touch is over
  }
}

TEST_F(Effects, AWallTouchSlowsTimeForAQuarterSecondOfRealTimeThenRestoresIt) {
  SceneObject* gate = Gate();
  SceneObject* wall = gate->transform()->GetChild(1)->sceneObject();
  GameHooks::WallTouched(wall);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  EXPECT_TRUE(nudge->shaking());
  // Frames of real time 1/60: slow for 0.25 s, then back, the shake going on to 0.3 s.
  float real = 0;
  float scaled0 = Time::time();
  while (real < 0.24f) {
    engine.Frame(kDt);
    real += kDt;
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.3f) << real;
  }
  EXPECT_NEAR(Time::time() - scaled0, 0.3f * real, 1e-3f) << "the game ran at 0.3x";
  Run(0.03f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(nudge->shaking());
  Run(0.05f);
  EXPECT_FALSE(nudge->shaking());

  // A pause set during the slow motion stays: only the slowing is undone.
  GameHooks::WallTouched(wall);
  Time::setTimeScale(0);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Time::setTimeScale(1);

  // Switched off mid-way (the scene goes), time runs at full speed again.
  GameHooks::WallTouched(wall);
  fx->sceneObject()->SetShown(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Effects, TheTouchedGatesWallsFlashWhiteTwiceAndGetTheirOwnMaterialBack) {
  SceneObject* gate = Gate();
  SceneObject* wall0 = gate->transform()->GetChild(0)->sceneObject();
  SceneObject* wall1 = gate->transform()->GetChild(1)->sceneObject();
  SceneObject* hole = gate->transform()->GetChild(2)->sceneObject();
  GameHooks::WallTouched(wall1);
  // Sampled every real frame: count the white spells of each piece.
  std::vector<int> spells(3, 0);
  std::vector<bool> was(3, false);
  for (int i = 0; i < 30; ++i) {
    int k = 0;
    for (SceneObject* o : {wall0, wall1, hole}) {
      const bool w = White(o);
      if (w && !was[k]) ++spells[k];
      was[k] = w;
      ++k;
    }
    engine.Frame(kDt);
  }
  EXPECT_EQ(spells, (std::vector<int>{2, 2, 0})) << "both wall pieces, twice; the hole never";
  for (SceneObject* o : {wall0, wall1, hole})
    EXPECT_EQ(o->GetBehaviour<MeshDrawer>()->sharedMaterial, wallMaterial) << o->name;
  EXPECT_FALSE(fx->flashing());
}

TEST_F(Effects, TheShakeMovesOnlyThePictureAndTheCameraIsBackAfterDrawing) {
  const Vector3 placed = camera->transform()->position();
  GameHooks::WallTouched(nullptr);
  engine.Frame(kDt);
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    nudge->OnBeforeDraw();
    largest = std::max(largest, Vector3::Distance(camera->transform()->position(), placed));
    EXPECT_LE(Vector3::Distance(camera->transform()->position(), placed), nudge->shakeAmplitude * 1.3f);
    nudge->OnAfterDraw();
    ASSERT_EQ(camera->transform()->position(), placed);
    engine.Frame(kDt);
  }
  EXPECT_GT(largest, nudge->shakeAmplitude * 0.3f) << "the picture did shake";
  Run(0.3f);
  nudge->OnBeforeDraw();
  EXPECT_EQ(camera->transform()->position(), placed);
  nudge->OnAfterDraw();
}

TEST_F(Effects, APerfectPassThrowsConfettiOverTheBlockForAboutASecond) {
  SceneObject* block = SceneObject::Create("MainObject");
  block->transform()->setPosition({2, 1, 30});
  game->mainObj = block;
  GameHooks::GatePassed(250);
  EXPECT_EQ(confetti->alive(), 0) << "a good pass throws none";
  GameHooks::GatePassed(300);
  EXPECT_GT(confetti->alive(), 20);
  EXPECT_GT(sparks->alive(), 5) << "the pop";
  Run(0.5f);
  EXPECT_EQ(sparks->alive(), 0) << "the pop is short";
  ASSERT_GT(confetti->alive(), 20);
  for (int i = 0; i < confetti->capacity; ++i) {
    if (confetti->aliveAt(i)) {
      EXPECT_LT(Vector3::Distance(confetti->positionOf(i), {2, 1.7f, 30}), 3.0f);
    }
  }
  Run(1.2f);
  EXPECT_EQ(confetti->alive(), 0);
}

TEST_F(Effects, SparksRunAlongTheCutAndAreGoneInAboutAThirdOfASecond) {
  const std::vector<Vector3> cut = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  fx->Sliced(cut);
  ASSERT_GT(sparks->alive(), 10);
  // Every spark starts on the outline of the cut.
  for (int i = 0; i < sparks->capacity; ++i) {
    if (!sparks->aliveAt(i)) continue;
    const Vector3 p = sparks->positionOf(i);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.z)), 0.5f, 1e-4f);
  }
  Run(0.25f);
  EXPECT_GT(sparks->alive(), 0);
  Run(0.25f);
  EXPECT_EQ(sparks->alive(), 0);
}

TEST_F(Effects, TheBlockPulseIsDrawnOnlyAndNeverChangesTheBlocksScale) {
  SceneObject* parent = SceneObject::Create("MainObjParent");
  BlockPulse* pulse = parent->AddBehaviour<BlockPulse>();
  nudge->pulse = pulse;
  float v = 0;
  EXPECT_TRUE(pulse->GetAnimatedFloat("pulse", v));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(pulse->SetAnimatedFloat("other", 2));
  EXPECT_TRUE(pulse->SetAnimatedFloat("pulse", 1.2f));
  nudge->OnBeforeDraw();
  EXPECT_EQ(parent->transform()->localScale(), Vector3(1.2f, 1.2f, 1.2f));
  nudge->OnAfterDraw();
  EXPECT_EQ(parent->transform()->localScale(), Vector3::one());
}

}  // namespace
}  // namespace cmtest
