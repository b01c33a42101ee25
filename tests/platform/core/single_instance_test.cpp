// The registered single instance: set at set-up, cleared when its behaviour goes (only if it is
// still the registered one), never set for a template, and cleared all at once by ResetAll.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"

namespace cm {
namespace {

// Notes during its own set-up whether it is already registered, which tells registration before
// Setup from registration after it.
class Solo : public SingleInstance<Solo> {
 public:
  // A reference to the registry's slot, not a copy of the pointer, so it follows each registration
  // and reset without being updated.
  static inline Solo*& one = Slot();
  bool registeredAtSetup = false;
  void Setup() override { registeredAtSetup = one == this; }
};

// A second type with a slot of its own, so that ResetAll can be seen to clear more than one.
class Other : public SingleInstance<Other> {
 public:
  static inline Other*& two = Slot();
};

constexpr float kDt = 1.0f / 60.0f;

// The slots are static and outlast a test, so they are cleared on both sides of it.
class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override { SingleInstanceRegistry::ResetAll(); }
  void TearDown() override { SingleInstanceRegistry::ResetAll(); }
  Engine engine;
};

TEST_F(SingleInstanceTest, RegisteredBeforeItsSetUpAndNullOnceItsObjectIsDestroyed) {
  SceneObject* o = SceneObject::Create("solo");
  Solo* s = o->AddBehaviour<Solo>();
  EXPECT_EQ(Solo::one, s);
  EXPECT_TRUE(s->registeredAtSetup);
  SceneObject::Destroy(o);
  EXPECT_EQ(Solo::one, s);  // destroys take effect at the end of the frame
  engine.Frame(kDt);
  EXPECT_EQ(Solo::one, nullptr);
}

TEST_F(SingleInstanceTest, ALaterInstanceTakesOverAndOutlivesTheFirstOnesDestroy) {
  SceneObject* a = SceneObject::Create("a");
  a->AddBehaviour<Solo>();
  SceneObject* b = SceneObject::Create("b");
  Solo* second = b->AddBehaviour<Solo>();
  // The latest to be set up holds the slot; the earlier one stays alive but unregistered.
  EXPECT_EQ(Solo::one, second);
  SceneObject::Destroy(a);
  engine.Frame(kDt);
  // The slot no longer held a's instance, so its removal must leave the slot alone.
  EXPECT_EQ(Solo::one, second);
  // The behaviour alone, its object staying.
  SceneObject::Destroy(second);
  engine.Frame(kDt);
  EXPECT_EQ(Solo::one, nullptr);
  EXPECT_TRUE(b->alive());
}

TEST_F(SingleInstanceTest, ATemplateNeverRegistersAndAnInactiveObjectOnlyOnceActive) {
  SceneObject* tmpl = engine.templates().Create("template");
  tmpl->AddBehaviour<Solo>();
  EXPECT_EQ(Solo::one, nullptr);
  // A copy of a template is an ordinary object and registers while it is being copied.
  SceneObject* copy = SceneObject::CopyTemplate(tmpl, nullptr);
  EXPECT_EQ(Solo::one, copy->GetBehaviour<Solo>());

  SceneObject* sleeping = SceneObject::Create("inactive");
  sleeping->SetShown(false);
  Solo* late = sleeping->AddBehaviour<Solo>();
  EXPECT_EQ(Solo::one, copy->GetBehaviour<Solo>());
  // Set-up was put off while the object was hidden. Showing it runs the set-up now, and the late
  // instance takes the slot over from the copy.
  sleeping->SetShown(true);
  EXPECT_EQ(Solo::one, late);
}

// Uses a plain test with the engine in an inner block, so that the slot can be read after the
// engine is gone.
TEST(SingleInstance, ResetAllClearsEveryFieldAndAnEngineTakesItsInstancesWithIt) {
  {
    Engine engine;
    SceneObject* o = SceneObject::Create("both");
    o->AddBehaviour<Solo>();
    o->AddBehaviour<Other>();
    ASSERT_NE(Solo::one, nullptr);
    ASSERT_NE(Other::two, nullptr);
    // Clears the slots while both behaviours are still alive: a null slot does not mean that no
    // instance exists.
    SingleInstanceRegistry::ResetAll();
    EXPECT_EQ(Solo::one, nullptr);
    EXPECT_EQ(Other::two, nullptr);
    // A reset does not block later registration; this instance is the one the engine's end has to
    // clear.
    SceneObject::Create("again")->AddBehaviour<Other>();
    ASSERT_NE(Other::two, nullptr);
  }
  EXPECT_EQ(Other::two, nullptr);
}

}  // namespace
}  // namespace cm
