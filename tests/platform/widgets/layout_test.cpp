/*
 * Checks where LayoutRects land on the screen: from anchors, offsets, pivot and scale, after a
 * change of parent, and inside a RowLayout strip. The tests build a small tree under a Canvas and
 * compare screen rectangles in pixels, with y growing upwards from the bottom-left corner. At the
 * fixture's 1080x1920 one canvas unit is one pixel, so the expected numbers can be read straight
 * from the offsets; only the first test changes the size and needs a factor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/RowLayout.h"

using namespace cm;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
  const float tol = 1e-2f;
  EXPECT_NEAR(r.x, x, tol) << what;
  EXPECT_NEAR(r.y, y, tol) << what;
  EXPECT_NEAR(r.width, w, tol) << what;
  EXPECT_NEAR(r.height, h, tol) << what;
}

// The screen size is global, so it is put back after a test that changed it. The engine is a
// member and so exists before SetUp and through the whole test body.
class LayoutTest : public testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1080, 1920); }
  void TearDown() override { Screen::SetSize(1080, 1920); }
  Engine engine;
};

}  // namespace

// Pixels per canvas unit: the reference 1080x1920 blended half by width, half by height.
TEST_F(LayoutTest, AnchorsAndOffsetsAtTwoScreenSizes) {
  struct Case {
    int w, h;
  };
  for (Case sc : {Case{1080, 1920}, Case{540, 1200}}) {
    Screen::SetSize(sc.w, sc.h);
    // The geometric mean of the two ratios: 540x1200 gives sqrt(0.5 * 0.625), about 0.559. The two
    // screens differ in aspect, so a factor taken from width or height alone would fail on the
    // second.
    const float k = std::sqrt((sc.w / 1080.0f) * (sc.h / 1920.0f));
    Canvas* canvas = Canvas::Create();
    LayoutRect* root = canvas->rectTransform();
    ASSERT_NEAR(canvas->scaleFactor(), k, 1e-5f);

    // 200x100 box anchored at the top-right corner, pivot at its top-right, 10 units in.
    LayoutRect* corner = LayoutRect::Create("corner", root);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->pivot = {1, 1};
    corner->setSizeDelta({200, 100});
    corner->setAnchoredPosition({-10, -10});

    // Stretched over the bottom half, inset 20 units left/right.
    LayoutRect* band = LayoutRect::Create("band", root);
    band->SetAnchors({0, 0}, {1, 0.5f});
    band->offsetMin = {20, 0};
    band->offsetMax = {-20, 0};

    // Inside the band: centred 100x50, moved up 30 units, pivot bottom-left.
    LayoutRect* inner = LayoutRect::Create("inner", band);
    inner->pivot = {0, 0};
    inner->setSizeDelta({100, 50});
    inner->setAnchoredPosition({-50, 30});

    std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h);
    ExpectRect(root->screenRect(), 0, 0, sc.w, sc.h, "canvas " + at);
    // The pivot is the box's top-right corner, 10 units in from the screen's, so the left edge is
    // 10 + 200 units from the right and the bottom 10 + 100 from the top.
    ExpectRect(corner->screenRect(), sc.w - 210 * k, sc.h - 110 * k, 200 * k, 100 * k, "corner " + at);
    ExpectRect(band->screenRect(), 20 * k, 0, sc.w - 40 * k, sc.h * 0.5f, "band " + at);
    float bandCx = sc.w * 0.5f, bandCy = sc.h * 0.25f;
    // The offset counts from the band's centre to the pivot, here the bottom-left corner: -50
    // centres the 100 wide box, and 30 is the height of its bottom edge above the centre.
    ExpectRect(inner->screenRect(), bandCx - 50 * k, bandCy + 30 * k, 100 * k, 50 * k, "inner " + at);
    // rect() is in own units around the pivot.
    ExpectRect(band->rect(), -(sc.w / k - 40) * 0.5f, -(sc.h / k * 0.5f) * 0.5f, sc.w / k - 40, sc.h / k * 0.5f,
               "band local " + at);
    // The canvas goes before the next size is set, so each pass measures a tree of its own.
    SceneObject::Destroy(canvas->sceneObject());
    engine.Frame(0.02f);
  }
}

TEST_F(LayoutTest, ScaleOfTheTransformScalesAboutThePivot) {
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* box = LayoutRect::Create("box", root);
  box->pivot = {0, 0};
  box->setSizeDelta({100, 100});
  box->setAnchoredPosition({0, 0});
  box->sceneObject()->transform()->setLocalScale({2, 0.5f, 1});
  LayoutRect* child = LayoutRect::Create("child", box);
  child->Stretch();
  child->offsetMax = {-10, 0};  // 10 units in from the right, in the box's units
  // The pivot sits at the screen's centre and does not move: 100x100 becomes 200x50 growing right
  // and up from (540, 960).
  ExpectRect(box->screenRect(), 540, 960, 200, 50, "box");
  // The child inherits the scale: 100 - 10 = 90 units wide, times 2 is 180 pixels. An inset taken
  // in pixels would give 190.
  ExpectRect(child->screenRect(), 540, 960, 180, 50, "child");
}

TEST_F(LayoutTest, ReparentingKeepsTheScreenRectangle) {
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* a = LayoutRect::Create("a", root);
  a->SetAnchors({0.1f, 0.6f}, {0.4f, 0.9f});
  a->offsetMin = {5, 7};
  a->offsetMax = {-3, -11};
  LayoutRect* b = LayoutRect::Create("b", root);
  b->SetAnchors({0.5f, 0.1f}, {0.5f, 0.1f});
  b->setSizeDelta({120, 80});
  // Size and scale both differ from a's, so keeping the item's offsets unchanged could not pass.
  // The stretched item is 356 pixels wide under a, but the same offsets under b would make it (120
  // + 15 + 25) * 1.5 = 240.
  b->sceneObject()->transform()->setLocalScale({1.5f, 1.5f, 1});

  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot;
    Vector3 scale;
  };
  for (Case c : {Case{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {1, 1, 1}},
                 Case{"point anchor, pivot off centre", {0.3f, 0.7f}, {0.3f, 0.7f}, {0.2f, 0.9f}, {1, 1, 1}},
                 Case{"scaled itself", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0.5f, 2, 1}}}) {
    LayoutRect* item = LayoutRect::Create("item", a);
    item->SetAnchors(c.anchorMin, c.anchorMax);
    item->pivot = c.pivot;
    item->offsetMin = {-15, 4};
    item->offsetMax = {25, 40};
    item->sceneObject()->transform()->setLocalScale(c.scale);
    Rect before = item->screenRect();
    item->SetParent(b);
    ASSERT_EQ(item->sceneObject()->transform()->parent(), b->sceneObject()->transform());
    Rect after = item->screenRect();
    ExpectRect(after, before.x, before.y, before.width, before.height, c.what);
    // Anchors and pivot are the item's own and stay.
    EXPECT_EQ(item->anchorMin, c.anchorMin) << c.what;
    EXPECT_EQ(item->pivot, c.pivot) << c.what;
    // A second move, out of the scaled parent into the unscaled root, must undo b's factor of 1.5
    // and not let an error build up.
    item->SetParent(root);
    ExpectRect(item->screenRect(), before.x, before.y, before.width, before.height, std::string(c.what) + " back");
  }
}

// The crown flight: a copy re-parented under a slot, its pivot eased to the centre and its offsets
// shrunk by dt * 20 a frame, ends exactly on the slot.
TEST_F(LayoutTest, ShrinkingOffsetsClosesAStretchedChildOntoItsParent) {
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* source = LayoutRect::Create("source", root);
  source->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  source->setSizeDelta({300, 300});
  LayoutRect* slot = LayoutRect::Create("slot", root);
  slot->SetAnchors({0.9f, 0.95f}, {0.9f, 0.95f});
  slot->setSizeDelta({60, 40});

  LayoutRect* crown = LayoutRect::Create("crown", source);
  crown->Stretch();
  crown->pivot = {0.1f, 0.8f};
  Rect start = crown->screenRect();
  crown->SetParent(slot);
  ExpectRect(crown->screenRect(), start.x, start.y, start.width, start.height, "right after re-parenting");

  float dt = 0.02f;
  // About 50 steps. Each keeps 1 - 0.02 * 20 = 0.6 of the offsets, which leaves practically
  // nothing at the end. The factor dt * 20 has to stay below 2 for the offsets to shrink at all.
  for (float timer = 1.0f; timer > 0; timer -= dt) {
    // The pivot closes only 2% of its gap a step, so about a third is still left after the loop.
    // The crown fits the slot all the same: with stretched anchors and zero offsets its edges are
    // the parent's, wherever the pivot is.
    crown->pivot = crown->pivot + (Vector2(0.5f, 0.5f) - crown->pivot) * Scalar::Clamp01(dt);
    crown->offsetMin = crown->offsetMin - crown->offsetMin * (dt * 20);
    crown->offsetMax = crown->offsetMax - crown->offsetMax * (dt * 20);
  }
  Rect s = slot->screenRect();
  Rect c = crown->screenRect();
  EXPECT_NEAR(c.x, s.x, 0.05f);
  EXPECT_NEAR(c.y, s.y, 0.05f);
  EXPECT_NEAR(c.width, s.width, 0.05f);
  EXPECT_NEAR(c.height, s.height, 0.05f);
}

TEST_F(LayoutTest, StripKeepsFirstAndLastChildrenAtTheEnds) {
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* strip = LayoutRect::Create("strip", root);
  // Equal y anchors make a line at 90% of the height, so the 80 is the strip's whole height, while
  // the 0 leaves the width at the full 1080.
  strip->SetAnchors({0, 0.9f}, {1, 0.9f});
  strip->setSizeDelta({0, 80});
  auto* layout = strip->sceneObject()->AddBehaviour<RowLayout>();
  layout->padding = {10, 10, 0, 0};
  layout->spacing = 5;
  layout->childAlignment = TextAnchor::MiddleCenter;

  auto make = [&](const std::string& name, float w) {
    LayoutRect* r = LayoutRect::Create(name, strip);
    r->setSizeDelta({w, 50});
    return r;
  };
  // lvlEnd is created before the icons, so creation order would place it second; the sibling calls
  // below put the two ends where they belong.
  LayoutRect* first = make("lvlStart", 40);
  LayoutRect* last = make("lvlEnd", 40);
  std::vector<LayoutRect*> icons;
  for (int i = 0; i < 4; ++i) icons.push_back(make("icon" + std::to_string(i), 60));
  // An inactive child takes no place.
  make("hidden", 60)->sceneObject()->SetShown(false);
  first->sceneObject()->transform()->SetAsFirstSibling();
  last->sceneObject()->transform()->SetAsLastSibling();
  // Lays the strip out at once, without waiting for a frame.
  layout->SetLayout();

  Rect sr = strip->screenRect();
  Rect f = first->screenRect(), l = last->screenRect();
  // Force-expanded slots fill the strip: the first child starts at the padding, the last ends there.
  const float slotExtra = (1080 - 20 - 5 * 5 - (40 * 2 + 60 * 4)) / 6.0f;
  EXPECT_NEAR(f.x, sr.x + 10 + slotExtra / 2, 0.01f);
  EXPECT_NEAR(l.xMax(), sr.xMax() - 10 - slotExtra / 2, 0.01f);
  float prev = f.xMax();
  // Icons must follow one another without overlap, keep their width of 60 and sit on the strip's
  // middle line.
  for (LayoutRect* icon : icons) {
    Rect r = icon->screenRect();
    EXPECT_GT(r.x, prev) << icon->sceneObject()->name;
    EXPECT_NEAR(r.width, 60, 0.01f);
    EXPECT_NEAR(r.center().y, sr.center().y, 0.01f);
    prev = r.xMax();
  }
  EXPECT_LT(prev, l.x);

  // The UI pass lays strips out each frame, so the order the children are in when it runs counts.
  icons[0]->sceneObject()->transform()->SetAsLastSibling();
  // No direct SetLayout() this time: the frame alone must notice that the first icon now comes
  // after lvlEnd.
  engine.Frame(0.02f);
  EXPECT_GT(icons[0]->screenRect().x, last->screenRect().x);
}
