// What the player sees, in the game's frames read back from a real window (tests/e2e/Played.h):
// the result screen's meter and its diamond.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Vars.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/Ink.h"
#include "tests/e2e/Played.h"
#include "ui/FinalSceneLogic.h"

using namespace cm;
using cm::test::Distance;
using cm::test::FindInk;
using cm::test::Ink;
using cm::test::Played;

// The result screen's meter fills upward from its bottom, across its whole width, and its marker
// rides up with the top of the fill.
TEST_F(Played, ResultMeterRisesWithItsMarker) {
  FinalSceneLogic* fsl = scene().result;
  fsl->SetFinalData(0.8f, 0);
  ASSERT_TRUE(FramesUntil([&] { return fsl->animateFill; }, 120)) << "the meter never started";
  Frames(6);
  auto early = Shot("result-early");
  Frames(30);
  auto later = Shot("result");
  const Rect meter = LayoutRect::Of(fsl->fillImg->sceneObject())->screenRect();
  const Ink a = FindInk(early, meter, fsl->fillImg->color, 0.1f), b = FindInk(later, meter, fsl->fillImg->color, 0.1f);
  ASSERT_GT(a.count, 0) << "no fill shown";
  EXPECT_GT(b.count, a.count);
  EXPECT_NEAR(a.minY, meter.y, 3.0f) << "the fill does not start at the bottom";
  EXPECT_GT(b.maxY, a.maxY + 10) << "the fill's top does not rise";
  EXPECT_GE(a.maxX - a.minX + 1, meter.width - 3) << "the fill grows sideways";
  Transform* marker = fsl->slider->Find("Marker");
  ASSERT_NE(marker, nullptr) << "no marker beside the meter";
  const Rect m = LayoutRect::Of(marker->sceneObject())->screenRect();
  EXPECT_LT(Distance(Pixel(later, {m.center().x, m.center().y}), Pixel(later, {m.xMin() + 1, m.center().y})), 0.05f);
  EXPECT_NEAR(m.center().y, b.maxY, 8.0f) << "the marker is not at the top of the fill";
  EXPECT_GT(Distance(Pixel(later, m.center()), fsl->fillImg->color), 0.3f) << "the marker is not drawn over the fill";
}

// Continuing from the result screen flies a diamond onto the total: drawn at two moments of its
// flight it stands at two places, the later one nearer the total, and the total counts up while it
// comes in, ending on the new total.
TEST_F(Played, ResultDiamondSweepsToTheTotal) {
  FinalSceneLogic* fsl = scene().result;
  fsl->SetFinalData(1.0f, 0);
  Button* cont = fsl->btnContineu.get();
  ASSERT_TRUE(FramesUntil([&] { return cont->sceneObject()->isShownInTree(); }, 600)) << "no continue";
  Shot("result-continue");
  const int before = Vars::diamonds;
  Tap(cont->rectTransform()->screenRect().center());
  ASSERT_TRUE(fsl->diamondFinal->sceneObject()->isShownInTree()) << "no diamond flies";
  const Vector2 total = LayoutRect::Of(fsl->objDiamondTop.get())->screenRect().center();
  const Color body = fsl->diamondFinal->GetBehaviour<Image>()->sprite->texture->GetPixelBilinear(0.3f, 0.4f);
  std::vector<Vector2> seen;
  std::vector<std::string> counts;
  for (int frames : {6, 14}) {
    Frames(frames);
    auto shot = Shot("diamond-flight-" + std::to_string(seen.size()));
    const Rect r = fsl->diamondFinal->screenRect();
    const Ink ink = FindInk(shot, r, body, 0.12f);
    ASSERT_GT(ink.count, 20) << "the flying diamond is not drawn";
    EXPECT_NEAR(ink.centre().x, r.center().x, r.width * 0.3f);
    EXPECT_NEAR(ink.centre().y, r.center().y, r.height * 0.3f);
    seen.push_back(r.center());
    counts.push_back(fsl->txtDiamondTop->text);
  }
  EXPECT_GT(Vector2::Distance(seen[0], seen[1]), 20.0f) << "the diamond stands still";
  EXPECT_LT(Vector2::Distance(seen[1], total), Vector2::Distance(seen[0], total)) << "the diamond moves away from the total";
  EXPECT_GT(Vector2::Distance(seen[1], total), 10.0f) << "the diamond is already there";
  const int during = std::stoi(counts[1]);
  EXPECT_GT(during, before) << "the total does not count while the diamond flies";
  EXPECT_LT(during, Vars::diamonds) << "the total jumped before the diamond landed";
  Frames(30);
  EXPECT_EQ(fsl->txtDiamondTop->text, std::to_string(Vars::diamonds));
  EXPECT_LT(Vector2::Distance(fsl->diamondFinal->screenRect().center(), total), 1.0f) << "the diamond does not land on the total";
}
