// What the player sees, in the game's frames read back from a real window (tests/e2e/Played.h):
// labels and notices, where they stand and how they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/InterfaceLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/Ink.h"
#include "tests/e2e/Played.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

using namespace cm;
using cm::test::FindInk;
using cm::test::Ink;
using cm::test::kW;
using cm::test::Played;

namespace {
float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
}  // namespace

// Labels sit in the middle of their boxes: the start button's dark letters and every level
// number of the map are centred on their boxes.
TEST_F(Played, LabelsAreCentred) {
  ASSERT_TRUE(FramesUntil([&] { return scene().startButton->sceneObject()->isShownInTree(); }, 120));
  auto shot = Shot("labels");
  std::vector<std::pair<std::string, Rect>> boxes{{"start button", scene().startButton->rectTransform()->screenRect()}};
  for (Transform* icon : scene().ui->levelParent->children())
    if (Transform* present = icon->Find("present"); present && !present->sceneObject()->isShown())  // a gift hides it
      boxes.push_back({icon->sceneObject()->name, LayoutRect::Of(icon->sceneObject())->screenRect()});
  ASSERT_GT(boxes.size(), 2u) << "no level map";
  for (const auto& [name, r] : boxes) {
    const Ink ink = FindInk(shot, r, Color::black(), 0.6f);
    ASSERT_GT(ink.count, 10) << "no label on " << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_NEAR(ink.centre().x, r.center().x, 6.0f) << name;
    EXPECT_NEAR(ink.centre().y, r.center().y, 6.0f) << name;
  }
}

// The cut notices, shown after a pass: large, centred on the screen, rimmed in a colour that
// stands out at least 4.5:1 from the sky behind them.
TEST_F(Played, CutNoticesAreLargeCentredAndRimmed) {
  UImsgsAnimation* msgs = scene().ui->uiAnim.get();
  ASSERT_NE(msgs, nullptr);
  for (int id : {4, 5, 6}) {
    SCOPED_TRACE(id);
    msgs->ShowMessage(id, nullptr);
    Frames(2);
    SceneObject* notice = id == 4 ? msgs->goPerfectCut.get() : id == 5 ? msgs->goGoodCut.get() : msgs->goBadCut.get();
    ASSERT_TRUE(notice->isShownInTree());
    auto shot = Shot("notice-" + std::to_string(id));
    const Rect box = LayoutRect::Of(notice)->screenRect();
    const Ink rim = FindInk(shot, box, InterfaceLayout::kNoticeRimColour, 0.15f);
    ASSERT_GT(rim.count, 100) << "no rim round the letters";
    EXPECT_NEAR(rim.centre().x, kW / 2.0f, 8.0f) << "not centred";
    EXPECT_GT(rim.maxY - rim.minY, 35.0f) << "letters too small";
    // The sky at the box's corner, where no letter reaches.
    const Color sky = Pixel(shot, {box.x + 2, box.y + box.height - 2});
    EXPECT_GE(Contrast(InterfaceLayout::kNoticeRimColour, sky), 4.5f);
    notice->SetShown(false);
  }
}
