/*
 * Checks how text is measured, laid out and outlined, from the bare font up to the text widget on
 * a scaled canvas. Layout turns a string, a size and a box into glyph quads, and the tests judge
 * those by their outer edges, with y growing upwards so that the top of a box is its yMax. The
 * widget tests need a live Engine and a screen size before they create a canvas, then compare
 * results in screen units with sizes given in canvas units.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"

using namespace cm;

TEST(Font, DefaultIsDejaVuBakedIntoAnAtlas) {
  std::string path = Font::FindDefaultPath();
  ASSERT_NE(path.find("DejaVuSans"), std::string::npos) << path;
  auto f = Font::Default();
  ASSERT_FALSE(f->empty());
  int covered = 0;
  const auto& px = f->atlas()->pixels();
  // Starts at the fourth byte and steps by four, so one byte of each pixel is counted; a blank
  // atlas would give 0.
  for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 0;
  EXPECT_GT(covered, 1000);
  // Proportional widths that scale with the size.
  EXPECT_GT(f->MeasureWidth("W", 20), 2 * f->MeasureWidth("i", 20));
  EXPECT_NEAR(f->MeasureWidth("Level 12", 40), 2 * f->MeasureWidth("Level 12", 20), 1e-3f);
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

TEST(Font, LayoutAlignsAndWrapsInsideTheBox) {
  auto f = Font::Default();
  Rect box{100, 200, 300, 200};
  auto bounds = [](const std::vector<GlyphQuad>& q) {
    // Seeds from the first quad, so the list must not be empty. The far edges are kept apart
    // because moving r.x or r.y would move xMax and yMax with them.
    Rect r{q[0].screen};
    float x1 = r.xMax(), y1 = r.yMax();
    for (const auto& g : q) {
      r.x = std::min(r.x, g.screen.x);
      r.y = std::min(r.y, g.screen.y);
      x1 = std::max(x1, g.screen.xMax());
      y1 = std::max(y1, g.screen.yMax());
    }
    return Rect{r.x, r.y, x1 - r.x, y1 - r.y};
  };
  auto centred = f->Layout("000", 40, box, TextAnchor::MiddleCenter);
  ASSERT_EQ(centred.size(), 3u);
  Rect c = bounds(centred);
  EXPECT_NEAR(c.center().x, box.center().x, 2.0f);
  EXPECT_NEAR(c.center().y, box.center().y, 6.0f);
  // The box spans x 100 to 400 and y 200 to 400, so the top of the text must lie above 388 and no
  // higher than 400.
  Rect left = bounds(f->Layout("000", 40, box, TextAnchor::UpperLeft));
  EXPECT_NEAR(left.x, box.x, 4.0f);
  EXPECT_LE(left.yMax(), box.yMax());
  EXPECT_GT(left.yMax(), box.yMax() - 12);
  Rect right = bounds(f->Layout("000", 40, box, TextAnchor::LowerRight));
  EXPECT_NEAR(right.xMax(), box.xMax(), 4.0f);
  EXPECT_GT(right.y, box.y - 12);

  // Too wide for one line: it breaks at the space; spaces draw nothing.
  auto two = f->Layout("Perfect cut", 60, {0, 0, 220, 400}, TextAnchor::UpperLeft);
  // Seven letters and three make ten quads; the space adds none.
  EXPECT_EQ(two.size(), 10u);
  // Searches from the back because "Perfect" has a 'c' of its own; the last one belongs to "cut".
  auto it = std::find_if(two.rbegin(), two.rend(), [](const GlyphQuad& g) { return g.codepoint == 'c'; });
  ASSERT_NE(it, two.rend());
  EXPECT_LT(it->screen.yMax(), two[0].screen.y) << "second word on the next line down";
  EXPECT_LT(it->screen.x, 20.0f);
}

TEST(Font, TextWidgetScalesWithTheCanvas) {
  Engine engine;
  Screen::SetSize(540, 960);
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* rt = LayoutRect::Create("txtDiamonds", root);
  rt->setSizeDelta({400, 100});
  Text* t = rt->sceneObject()->AddBehaviour<Text>();
  t->text = "123";
  t->fontSize = 60;
  auto quads = t->Layout();
  ASSERT_EQ(quads.size(), 3u);
  float w = quads.back().screen.xMax() - quads.front().screen.x;
  Screen::SetSize(1080, 1920);
  auto big = t->Layout();
  float w2 = big.back().screen.xMax() - big.front().screen.x;
  // Both screen sides double, so the factor is 2 whichever side sets the canvas scale.
  EXPECT_NEAR(w2, 2 * w, 0.5f);
  // The preferred width stays in canvas units: on the doubled screen it still matches size 60, not
  // 120.
  EXPECT_NEAR(t->preferredWidth(), Font::Default()->MeasureWidth("123", 60), 1e-4f);
}

TEST(Font, BoldIsItsOwnHeavierFace) {
  auto bold = Font::Bold();
  ASSERT_FALSE(bold->empty());
  EXPECT_NE(bold->path().find("Bold"), std::string::npos) << bold->path();
  EXPECT_GT(bold->MeasureWidth("CARVEMOOR", 60), Font::Default()->MeasureWidth("CARVEMOOR", 60));
}

// The rim of an outlined text: copies of the glyphs all round the letters at the outline's width
// on the screen (closer copies once the rim is wide, so it stays closed), and with a drop a second
// ring lower down; fading the letters fades the rim with them.
TEST(Font, OutlinedTextRingsItsLettersAtTheRimWidth) {
  Engine engine;
  Screen::SetSize(540, 960);
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* rt = LayoutRect::Create("notice", root);
  rt->setSizeDelta({800, 200});
  Text* t = rt->sceneObject()->AddBehaviour<Text>();
  t->text = "PERFECT!";
  EXPECT_TRUE(t->RimOffsets().empty()) << "a rim without an outline";
  // Turns canvas units into screen units; the widths and drops below are in canvas units.
  const float k = rt->screenScale().y;
  struct Case {
    float width, drop;
    size_t copies;
  };
  // Width 4 takes 8 copies and width 10 takes 16 in one ring. Width 5 with drop 8 also has 16, as
  // two rings, and reaches 13 units down but 5 up.
  for (const Case& c : {Case{4, 0, 8}, Case{10, 0, 16}, Case{5, 8, 16}}) {
    SCOPED_TRACE(c.width);
    t->outlineWidth = c.width;
    t->outlineDrop = c.drop;
    const auto rim = t->RimOffsets();
    ASSERT_EQ(rim.size(), c.copies);
    float lowest = 0, left = 0, right = 0, top = 0;
    for (Vector2 d : rim) {
      lowest = std::min(lowest, d.y);
      left = std::min(left, d.x);
      right = std::max(right, d.x);
      top = std::max(top, d.y);
    }
    EXPECT_NEAR(right, c.width * k, 1e-3f);
    EXPECT_NEAR(left, -c.width * k, 1e-3f);
    EXPECT_NEAR(top, c.width * k, 1e-3f);
    EXPECT_NEAR(lowest, -(c.width + c.drop) * k, 1e-3f);
  }
  t->color.a = 0.5f;
  EXPECT_FLOAT_EQ(t->rimColor().a, t->outlineColor.a * 0.5f);
}
