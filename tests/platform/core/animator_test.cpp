#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"

using namespace cm;

namespace {

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    obj = SceneObject::Create("mainObjParent");
    child = SceneObject::Create("Box", obj->transform());
    anim = obj->AddBehaviour<Animator>();
  }
  void Frames(int n) { engine.RunFrames(n, 0.1f); }

  Engine engine;
  SceneObject* obj = nullptr;
  SceneObject* child = nullptr;
  Animator* anim = nullptr;
};

}  // namespace

// An "Idle" state, a "Collect" bounce of the child reached by a trigger from any state, and back
// to idle when the bounce is over.
TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsCleared) {
  auto bounce = AnimationClip::Create("Collect");
  bounce->SetCurve("Box", "localPosition.y", AnimationCurve{{0, 0}, {0.2f, 1}, {0.4f, 0}});
  anim->AddTrigger("Collect");
  anim->AddState("Idle");
  anim->AddState("Collect", bounce);
  anim->AddTransition(Animator::kAnyState, "Collect").When("Collect");
  anim->AddTransition("Collect", "Idle").AfterExitTime(1.0f);

  Frames(2);
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetTrigger("Collect");
  EXPECT_TRUE(anim->IsTriggerSet("Collect"));
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Collect");
  EXPECT_FALSE(anim->IsTriggerSet("Collect"));
  EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 0.0f);
  Frames(1);
  EXPECT_NEAR(child->transform()->localPosition().y, 0.5f, 1e-5f);
  Frames(1);
  EXPECT_NEAR(child->transform()->localPosition().y, 1.0f, 1e-5f);
  Frames(2);  // 0.4 s: the exit time is reached
  EXPECT_EQ(anim->currentState(), "Idle");
  Frames(5);
  EXPECT_EQ(anim->currentState(), "Idle") << "a consumed trigger fires again";

  // A trigger set again while the state plays restarts it; a reset trigger does nothing.
  anim->SetTrigger("Collect");
  Frames(2);
  anim->SetTrigger("Collect");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Collect");
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
  Frames(5);
  anim->SetTrigger("Collect");
  anim->ResetTrigger("Collect");
  Frames(3);
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, BoolsDriveStatesAndClipsWriteTransformsAndFields) {
  Image* img = child->AddBehaviour<Image>();
  img->fillAmount = 0.25f;
  auto end = AnimationClip::Create("End");
  end->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
  end->SetCurve("", "localAngles.y", AnimationCurve::Linear(0, 0, 1, 90));
  end->SetCurve("Box", "Field.fillAmount", AnimationCurve::Linear(0, 0, 1, 1));
  end->SetCurve("Box", "color.a", AnimationCurve::Constant(0.5f));
  end->SetCurve("Missing/Path", "localPosition.x", AnimationCurve::Constant(7));  // ignored
  auto bob = AnimationClip::Create("Bob", true);
  bob->SetCurve("", "localPosition.y", AnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}});
  anim->AddBool("Final");
  anim->AddState("Bob", bob);
  anim->AddState("Final", end);
  anim->AddTransition("Bob", "Final").When("Final", true);
  anim->AddTransition("Final", "Bob").When("Final", false);

  obj->transform()->setLocalPosition({4, 0, 2});
  Frames(13);  // 1.3 s into a looping 1 s clip
  EXPECT_NEAR(obj->transform()->localPosition().y, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(obj->transform()->localPosition().x, 4.0f) << "unbound axes are left alone";
  EXPECT_FLOAT_EQ(img->fillAmount, 0.25f) << "a clip writes only what it binds";

  anim->SetBool("Final", true);
  EXPECT_TRUE(anim->GetBool("Final"));
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Final");
  Frames(5);  // 0.5 s
  EXPECT_NEAR(obj->transform()->localScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(obj->transform()->localAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(img->fillAmount, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);
  Frames(10);  // past the end: held at the last keys, no looping
  EXPECT_NEAR(obj->transform()->localScale().x, 3.0f, 1e-5f);

  // Disabled, it writes nothing; it starts over from the default state with initial values.
  anim->setEnabled(false);
  obj->transform()->setLocalScale({1, 1, 1});
  Frames(3);
  EXPECT_FLOAT_EQ(obj->transform()->localScale().x, 1.0f);
  EXPECT_FALSE(anim->GetBool("Final"));
  anim->SetBool("Final", true);
  anim->setEnabled(true);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Final");
  EXPECT_NEAR(obj->transform()->localScale().x, 1.0f, 1e-5f) << "the clip plays from its start again";
  // Asked to keep its state, it goes on where it was.
  anim->keepAnimatorStateOnDisable = true;
  Frames(5);
  anim->setEnabled(false);
  anim->setEnabled(true);
  EXPECT_EQ(anim->currentState(), "Final");
  EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-5f);

  // Unknown parameters are named in a warning and change nothing.
  LogCapture cap;
  anim->SetTrigger("Crown");
  anim->SetBool("Collect", true);
  EXPECT_TRUE(cap.Contains("\"Crown\"", LogLevel::Warning));
  EXPECT_TRUE(cap.Contains("\"Collect\"", LogLevel::Warning));
  EXPECT_FALSE(anim->GetBool("Collect"));
}

TEST_F(AnimatorTest, CopiesOfATemplateAnimateTheirOwnChildren) {
  auto pop = AnimationClip::Create("Pop");
  pop->SetCurve("Box", "localScale.y", AnimationCurve::Constant(2));
  anim->AddTrigger("Pop");
  anim->AddState("Idle");
  anim->AddState("Pop", pop);
  anim->AddTransition(Animator::kAnyState, "Pop").When("Pop");
  SceneObject* copy = SceneObject::CopyTemplate(obj);
  copy->GetBehaviour<Animator>()->SetTrigger("Pop");
  Frames(1);
  EXPECT_FLOAT_EQ(copy->transform()->Find("Box")->localScale().y, 2.0f);
  EXPECT_FLOAT_EQ(child->transform()->localScale().y, 1.0f);
  EXPECT_EQ(anim->currentState(), "Idle");
}

// An eased curve starts and ends on its values, leaves and arrives at the rates asked (0 for a
// smoothstep), never turns back on its way, and runs in small steps: no jump anywhere.
// A clip's events are called on the animated object as its time passes them: once each in a
// clip that holds its end (an event at 0 with the first step), on every round in a looping one.
TEST_F(AnimatorTest, EventsAreCalledWhenTheClipsTimePassesThem) {
  struct Row {
    const char* name;
    bool loop;
    int frames;  ///< of 0.1 s
    std::vector<std::string> calls;
  } rows[] = {
      {"held, before the first", false, 1, {"0"}},
      {"held, through the end", false, 4, {"0", "0.15", "0.3"}},
      {"held, long after", false, 20, {"0", "0.15", "0.3"}},
      // A round's end and the next one's start are one instant: 0.3 then 0 as 0.3 s is passed.
      {"looping, into the third round", true, 8, {"0", "0.15", "0.3", "0", "0.15", "0.3", "0", "0.15"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SceneObject* o = SceneObject::Create(r.name);
    std::vector<std::string> calls;
    auto clip = AnimationClip::Create("Events", r.loop);
    for (const char* at : {"0.3", "0", "0.15"})  // out of order: kept in time order
      clip->AddEvent(std::stof(at), [&calls, at, o](SceneObject& target) {
        EXPECT_EQ(&target, o);
        calls.push_back(at);
      });
    EXPECT_FLOAT_EQ(clip->length(), 0.3f);
    o->AddBehaviour<Animator>()->AddState("Play", clip);
    // Steps of 0.1 s land on 0.3 exactly only up to rounding: a hair more keeps the rows exact.
    for (int i = 0; i < r.frames; ++i) engine.Frame(0.1f + 1e-4f);
    EXPECT_EQ(calls, r.calls);
    SceneObject::Destroy(o);
    engine.Frame(0.1f);
  }
}

TEST(EasedCurve, HoldsItsEndsAndRatesWithoutAJump) {
  struct Case {
    float t0, v0, t1, v1, startRate, endRate;
  };
  for (const Case& c : {Case{0, 0, 1.3f, 32, 5, 0}, Case{0, -6, 1.3f, 23, 5, 0}, Case{0.5f, 2.6f, 1.5f, 3.4f, 0, 0},
                        Case{0, 10, 2, 4, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << c.v0 << " to " << c.v1 << ", rates " << c.startRate << " and " << c.endRate);
    const AnimationCurve k = AnimationCurve::Eased(c.t0, c.v0, c.t1, c.v1, c.startRate, c.endRate);
    EXPECT_FLOAT_EQ(k.Evaluate(c.t0), c.v0);
    EXPECT_FLOAT_EQ(k.Evaluate(c.t1), c.v1);
    EXPECT_FLOAT_EQ(k.Evaluate(c.t1 + 1), c.v1);  // holds the end
    EXPECT_FLOAT_EQ(k.length(), c.t1);
    // Rates read over the first and last sampled span, off by at most the curve's bend over it.
    const float T = c.t1 - c.t0, h = 1e-3f * T, span = k.keys[1].time - k.keys[0].time;
    const float bend = 3 * std::fabs(c.v1 - c.v0) * span / (T * T) +
                       2 * (std::fabs(c.startRate) + std::fabs(c.endRate)) * span / T + 1e-3f;
    EXPECT_NEAR((k.Evaluate(c.t0 + h) - c.v0) / h, c.startRate, bend);
    EXPECT_NEAR((c.v1 - k.Evaluate(c.t1 - h)) / h, c.endRate, bend);
    const float sign = c.v1 > c.v0 ? 1.0f : -1.0f;
    float last = c.v0;
    for (int i = 1; i <= 100; ++i) {
      const float v = k.Evaluate(c.t0 + (c.t1 - c.t0) * i / 100);
      EXPECT_GE((v - last) * sign, -1e-5f) << "turns back at step " << i;
      EXPECT_LT(std::fabs(v - last), std::fabs(c.v1 - c.v0) * 0.05f) << "jumps at step " << i;
      last = v;
    }
  }
  // A smoothstep is half-way at half time.
  const AnimationCurve s = AnimationCurve::Eased(0, 0, 2, 10);
  EXPECT_NEAR(s.Evaluate(1), 5, 1e-4f);
  EXPECT_LT(s.Evaluate(0.2f), 10 * 0.2f / 2) << "does not ease in";
}
