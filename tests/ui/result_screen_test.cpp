// The result screen: meter easing, bonus diamonds and star, continue and double.
#include <set>
#include <string>

#include "UiScene.h"

namespace cmtest {
namespace {

class ResultScreen : public UiScene {
 protected:
  /// Runs the result routine for `fraction` until the meter is done (or 6 s pass).
  void Finish(float fraction) {
    fsl->SetFinalData(fraction, 0);
    Run(0.81f);  // opening
    for (int i = 0; i < 360 && (fsl->animateFill || fsl->percentage != fraction); ++i) {
      engine.Frame(kDt);
      slashTexts.insert(fsl->txtDiamondSlash->text);
    }
  }
  std::set<std::string> slashTexts;
};

TEST_F(ResultScreen, BonusCountAndStarFollowTheFraction) {
  fsl->slider->setLocalPosition({3, 0, 0});  // an x of its own, kept while the fill moves it
  struct Case {
    float fraction;
    int bonus;
    const char* count;
    bool star;
  };
  for (const Case& c : {Case{1.0f, 200, "200", true}, Case{0.995f, 199, "199", true}, Case{0.994f, 198, "198", false},
                        Case{0.5f, 100, "100", false}, Case{0.004f, 0, "000", false}}) {
    SCOPED_TRACE(c.fraction);
    LogCapture log;
    Finish(c.fraction);
    EXPECT_FALSE(fsl->animateFill);
    EXPECT_EQ(fsl->bonusDiamonds, c.bonus);
    EXPECT_EQ(fsl->txtDiamondSlash->text, c.count);
    EXPECT_EQ(fsl->objStar->isShown(), c.star);
    EXPECT_EQ(log.Count("playing sound: star"), c.star ? 1 : 0);
    EXPECT_FLOAT_EQ(fsl->fillImg->fillAmount, c.fraction);
    EXPECT_NEAR(fsl->slider->localPosition().y, 0.12f + c.fraction * 1.53f, 1e-5f);
    EXPECT_EQ(fsl->slider->localPosition().x, 3);
    EXPECT_TRUE(msgs->finalSlash->isShown());  // message 7
    EXPECT_TRUE(msgs->finalAd->isShown());
    msgs->finalSlash->SetShown(false);
    msgs->finalAd->SetShown(false);
    fsl->reset = true;
    fsl->btnContineu->interactable = false;
    engine.Frame(kDt);
    EXPECT_FALSE(fsl->reset);
    EXPECT_FALSE(fsl->objStar->isShown());
    EXPECT_EQ(fsl->txtDiamondSlash->text, "0");
    EXPECT_EQ(fsl->fillImg->fillAmount, 0.0f);
    EXPECT_EQ(fsl->slider->localPosition(), Vector3(3, 0.12f, 0));
    EXPECT_TRUE(fsl->btnContineu->interactable);
    EXPECT_EQ(fsl->diamonds, 0.0f);
    EXPECT_EQ(fsl->_percentage, 0.0f);
  }
}

TEST_F(ResultScreen, OpeningHidesTheGameAndThreeSecondsLaterOffersContinue) {
  LogCapture log;
  ui->ingamePanel->SetShown(true);
  fsl->PanelFinal->SetShown(false);
  fsl->SetFinalData(0.5f, 0);
  Run(0.75f);
  EXPECT_FALSE(fsl->PanelFinal->isShown());
  Run(0.1f);
  EXPECT_TRUE(fsl->PanelFinal->isShown());
  EXPECT_FALSE(ui->ingamePanel->isShown());
  EXPECT_EQ(log.Count("playing sound: fall"), 1);
  Run(0.05f);
  EXPECT_TRUE(fsl->animateFill || fsl->bonusDiamonds == 100);
  EXPECT_EQ(log.Count("playing sound: boxHit"), 1);
  EXPECT_FALSE(ui->btn_continue->isShown());
  Run(3.0f);
  EXPECT_TRUE(ui->btn_continue->isShown());
  EXPECT_EQ(ui->levelList.size(), 5u);  // the level map is back
}

TEST_F(ResultScreen, CountShowsThreeDigitsWhileItRises) {
  Finish(1.0f);
  EXPECT_TRUE(slashTexts.size() > 10);
  for (const std::string& s : slashTexts) EXPECT_EQ(s.size(), 3u) << s;
  // The first frame counts 200 x 4/60 = 13.3: shown padded, as "013".
  EXPECT_EQ(slashTexts.count("013"), 1u);
  EXPECT_EQ(slashTexts.count("200"), 1u);
}

TEST_F(ResultScreen, CountIsRoundedToTheNearestDiamond) {
  fsl->percentage = 1.0f;
  fsl->animateFill = true;
  // k = 4/60 per frame: the count runs 13.3, 25.8, 37.4, 48.2; 25.8 reads 026, not 025.
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    engine.Frame(kDt);
    shown.push_back(fsl->txtDiamondSlash->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"013", "026", "037", "048"}));
}

TEST_F(ResultScreen, FullMeterTakesAboutOnePointSevenSeconds) {
  fsl->SetFinalData(1.0f, 0);
  Run(0.81f);
  int frames = 0;
  while (!fsl->objStar->isShown() && frames < 600) {
    engine.Frame(kDt);
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 1.7f, 0.15f);
}

TEST_F(ResultScreen, LongFrameJumpsStraightToTheGoal) {
  fsl->percentage = 0.75f;
  fsl->animateFill = true;
  engine.Frame(0.25f);
  EXPECT_FALSE(fsl->animateFill);
  EXPECT_EQ(fsl->txtDiamondSlash->text, "150");
  EXPECT_FLOAT_EQ(fsl->fillImg->fillAmount, 0.75f);
}

TEST_F(ResultScreen, ContinueAddsTheBonusOncePreparesTheNextLevelAndPutsTheCameraBack) {
  Vars::diamonds = 57;
  Vars::currentLevel = 2;
  Finish(0.5f);
  camera->sceneObject()->SetShown(false);
  camera->transform()->setPosition({9, 9, 9});
  ui->btn_continue->SetShown(true);
  fsl->btnContineu->onClick.Invoke();
  EXPECT_FALSE(fsl->btnContineu->sceneObject()->isShown());
  EXPECT_FALSE(fsl->btnDouble->sceneObject()->isShown());
  EXPECT_FALSE(fsl->btnContineu->interactable);
  EXPECT_FALSE(fsl->btnDouble->interactable);
  EXPECT_EQ(Vars::diamonds, 157);
  EXPECT_TRUE(fsl->diamondFinal->sceneObject()->isShown());
  Run(1.4f);
  EXPECT_EQ(Vars::currentLevel, 2);
  EXPECT_TRUE(events.events().empty());
  Run(0.15f);
  EXPECT_EQ(Vars::currentLevel, 3);
  EXPECT_FALSE(ui->btn_continue->isShown());
  EXPECT_TRUE(camera->sceneObject()->isShown());
  EXPECT_FALSE(cameraAnimator->enabled());
  EXPECT_EQ(camera->transform()->position(), ui->mainCamOldPosition);
  EXPECT_FALSE(game->final3dObject->isShown());
  EXPECT_EQ(fsl->txtDiamondTop->text, "157");  // no leading zeros
  EXPECT_FALSE(fsl->diamondFinal->sceneObject()->isShown());
  Run(1.0f);
  EXPECT_EQ(Vars::diamonds, 157);
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Complete"});
}

TEST_F(ResultScreen, NextResultScreenOffersBothButtonsAgain) {
  Finish(0.5f);
  fsl->Continue();
  Run(2.0f);
  ASSERT_FALSE(fsl->btnContineu->sceneObject()->isShown());
  fsl->SetFinalData(0.25f, 0);
  EXPECT_TRUE(fsl->btnContineu->interactable);
  EXPECT_FALSE(fsl->btnDouble->sceneObject()->isShown());
  Run(0.81f + 1.6f);  // the meter is done
  EXPECT_TRUE(fsl->btnDouble->sceneObject()->isShown());
  EXPECT_FALSE(fsl->btnContineu->sceneObject()->isShown());  // not before the meter has run
  Run(1.3f);  // 3.7 s after the start
  EXPECT_FALSE(fsl->btnContineu->sceneObject()->isShown());
  Run(0.2f);  // 3 s after the fill began
  EXPECT_TRUE(fsl->btnContineu->sceneObject()->isShown());
  EXPECT_TRUE(ui->btn_continue->isShown());
}

TEST_F(ResultScreen, ScreenLeftDuringTheFillOffersNoContinueLater) {
  Finish(1.0f);  // the meter is done 1.7 s into the 3 s before continue is offered
  fsl->BonusDiamondsDouble();
  Run(3.0f);
  EXPECT_EQ(Vars::currentLevel, 1);
  EXPECT_FALSE(ui->btn_continue->isShown());
  EXPECT_FALSE(fsl->btnContineu->sceneObject()->isShown());
  EXPECT_EQ(Vars::diamonds, 400);
}

TEST_F(ResultScreen, DoubleAddsTwiceTheBonusOnce) {
  LogCapture log;
  Finish(1.0f);
  fsl->BonusDiamondsDouble();
  EXPECT_EQ(fsl->txtDiamondSlash->text, "400");
  EXPECT_EQ(Vars::diamonds, 400);
  EXPECT_TRUE(log.Contains("<color=green>Double DDD</color>"));
  Run(2.0f);
  EXPECT_EQ(Vars::diamonds, 400);
  EXPECT_EQ(Vars::currentLevel, 1);
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Complete"});
}

// The flight runs on the screen, from the middle object's place to the total's: the aim starts
// 3.6 units (a unit: a hundred canvas units) left of the end and slides onto it, and the total
// counts up to its new value as the diamond comes in.
TEST_F(ResultScreen, DiamondFlightSweepsInFromTheLeftAndEndsOnTheTotal) {
  auto centre = [](SceneObject* o) { return LayoutRect::Of(o)->screenRect().center(); };
  LayoutRect* flying = fsl->diamondFinal.get();
  const Vector2 mid = centre(fsl->objDiamondMid.get()), top = centre(fsl->objDiamondTop.get());
  ASSERT_GT(Vector2::Distance(mid, top), 100.0f);
  const float unit = 100 * flying->parentRect()->screenScale().x;
  Vars::diamonds = 12;
  fsl->StartRoutine(fsl->FinalDiamondEffectC());
  Vars::diamonds = 112;  // as continuing adds the bonus right after starting the flight
  EXPECT_LT(Vector2::Distance(centre(flying->sceneObject()), mid), 0.5f);  // starts at the middle
  Run(0.3f);
  // Halfway the aim lies 1.8 units left of the end point, and the diamond halfway to the aim.
  const Vector2 half = (mid + top - Vector2(1.8f * unit, 0)) * 0.5f;
  const float slack = 0.04f * Vector2::Distance(mid, top) + 0.1f * unit;
  EXPECT_NEAR(centre(flying->sceneObject()).x, half.x, slack);
  EXPECT_NEAR(centre(flying->sceneObject()).y, half.y, slack);
  const int shown = std::stoi(fsl->txtDiamondTop->text);
  EXPECT_GT(shown, 12);
  EXPECT_LT(shown, 62) << "the count should pick up as the diamond lands";
  Run(0.35f);
  EXPECT_LT(Vector2::Distance(centre(flying->sceneObject()), top), 0.5f);
  EXPECT_EQ(fsl->txtDiamondTop->text, "112");
  Run(0.6f);
  EXPECT_FALSE(flying->sceneObject()->isShown());
}

}  // namespace
}  // namespace cmtest
