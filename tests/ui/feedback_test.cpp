// Cut feedback (messages, crown flight, pass sign), sounds and background gradients.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Input.h"
#include "UiScene.h"

namespace cmtest {
namespace {

// Drives the cut messages, the crown flight, the pass sign, sounds and background gradients
// through the scene UiScene builds, then reads the outcome back from sprites, shown flags, the
// audio source, the log and texture pixels. A test calls a controller or queues keys, steps time
// with Run or engine.Frame, and checks what is on show at that moment. Timed checks therefore
// depend on the sum of all the steps before them. The gradient test at time zero stands outside
// the fixture, because the set-up here already steps a frame.
class Feedback : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    engine.Frame(kDt);  // starts: the cut notices hide themselves
  }
  // Lists pictures in child order, which is the order the messages appeared in. A destroyed
  // message stays among the children until a frame has passed, so those with destruction pending
  // are skipped.
  std::vector<std::string> MessageSprites() const {
    std::vector<std::string> r;
    for (Transform* c : msgs->anchor->transform()->children())
      if (!c->sceneObject()->destroyPending()) r.push_back(SpriteName(c->sceneObject()->GetBehaviourInChildren<Image>(true)));
    return r;
  }
  // The entries stand in the order of Case::notices. The last is true only when both result pieces
  // are shown, so one of them alone reads as false.
  std::vector<bool> Notices() const {
    return {msgs->goPerfectCut->isShown(), msgs->goGoodCut->isShown(), msgs->goBadCut->isShown(),
            msgs->finalSlash->isShown() && msgs->finalAd->isShown()};
  }
};

TEST_F(Feedback, EachMessageIdShowsItsOwnPiece) {
  struct Case {
    int id;
    std::vector<std::string> floating;
    std::vector<bool> notices;  // perfect, good, bad, result pieces
  };
  // Ids 0 to 3 float a picture under the anchor, 4 to 6 show one fixed notice each, and 7 shows
  // the two result pieces. Ids 8 and 42 must show nothing at all.
  const std::vector<Case> cases = {
      {0, {"msgPlus"}, {false, false, false, false}}, {1, {"msgCrown"}, {false, false, false, false}},
      {2, {"msgGood"}, {false, false, false, false}}, {3, {"msgBad"}, {false, false, false, false}},
      {4, {}, {true, false, false, false}},        {5, {}, {false, true, false, false}},
      {6, {}, {false, false, true, false}},        {7, {}, {false, false, false, true}},
      {8, {}, {false, false, false, false}},       {42, {}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    msgs->ShowMessage(c.id, nullptr);
    EXPECT_EQ(MessageSprites(), c.floating);
    EXPECT_EQ(Notices(), c.notices);
    // Stops what ShowMessage started, so that no routine of this case can still act during the
    // next one.
    msgs->StopAllRoutines();
    for (Transform* m : msgs->anchor->transform()->children()) SceneObject::Destroy(m->sceneObject());
    // The notices are fixed objects that get shown, not copies that get destroyed. They are hidden
    // by hand so that the next case starts from four false entries.
    for (SceneObject* o : {msgs->goPerfectCut.get(), msgs->goGoodCut.get(), msgs->goBadCut.get(),
                           msgs->finalSlash.get(), msgs->finalAd.get()})
      o->SetShown(false);
    // Lets the pending destructions take effect before the next message is shown.
    engine.Frame(kDt);
  }
}

TEST_F(Feedback, FloatingMessagesLiveTwoSecondsEach) {
  // Two plus pickups in quick succession: four messages, each gone 2 s after it appeared.
  msgs->ShowMessage(2, nullptr);
  // The messages appear at 0, 0.15, 0.25 and 0.40 s, so they are due to go at about 2.0, 2.15,
  // 2.25 and 2.40 s.
  Run(0.15f);
  msgs->ShowMessage(3, nullptr);
  Run(0.1f);
  msgs->ShowMessage(0, nullptr);
  Run(0.15f);
  msgs->ShowMessage(1, nullptr);
  EXPECT_EQ(FloatingMessages(), 4);
  Run(1.6f);  // t = 2.0 after the first
  EXPECT_EQ(FloatingMessages(), 4);
  Run(0.1f);
  // At about 2.1 s only the first has gone, and the other three keep their order.
  EXPECT_EQ(MessageSprites(), (std::vector<std::string>{"msgBad", "msgPlus", "msgCrown"}));
  // This reaches about 2.6 s, past the end of the last message at 2.40 s.
  Run(0.5f);
  EXPECT_EQ(FloatingMessages(), 0);
}

// Follows one flight by its clock: the notice at once, the sound between 0.2 and 0.3 s, the copy
// under the slot by 1.1 s, nearly in place at 1.6 s, and gone by 2.2 s with the slot lit.
TEST_F(Feedback, CrownFlightWithoutARectangleLandsOnTheTestRectangle) {
  LogCapture log;
  Image* slot = msgs->testRect->sceneObject()->GetBehaviour<Image>();
  msgs->ShowMessage(4, nullptr);
  EXPECT_TRUE(msgs->goPerfectCut->isShown());
  Run(0.2f);
  EXPECT_EQ(log.Count("playing sound: perfectf"), 0);
  Run(0.1f);
  EXPECT_EQ(log.Count("playing sound: perfectf"), 1);
  Run(0.8f);
  // The copy now flies under the slot, its picture on, closing onto the slot's rectangle.
  ASSERT_EQ(msgs->testRect->transform()->childCount(), 1);
  LayoutRect* flying = msgs->testRect->transform()->GetChild(0)->sceneObject()->GetBehaviour<LayoutRect>();
  EXPECT_TRUE(flying->sceneObject()->GetBehaviour<Image>()->enabled());
  // The slot's own picture is off while the copy flies, so two crowns are not seen at once.
  EXPECT_FALSE(slot->enabled());
  Run(0.5f);
  // The offset is measured from the slot the copy is now a child of, so a value near zero means it
  // has all but arrived.
  EXPECT_LT(flying->offsetMin.magnitude(), 1.0f);
  EXPECT_NEAR(flying->pivot.x, 0.5f, 1e-4f);
  Run(0.6f);
  EXPECT_EQ(msgs->testRect->transform()->childCount(), 0);
  EXPECT_TRUE(slot->enabled());
  EXPECT_FALSE(msgs->goCrownImg->GetBehaviour<Image>()->enabled());  // the original stays as it was
}

TEST_F(Feedback, CrownFlightLandsOnTheGivenGateCrown) {
  SetGates(2);
  GameController::gate = 1;
  // One gate passed with 300, the perfect score, leaves the first icon with its crown object shown
  // but the picture off, waiting for the flight to land.
  game->scores = {300};
  ui->ShowGates();
  SceneObject* crown = ui->gatesList[0]->crown;
  ASSERT_FALSE(crown->GetBehaviour<Image>()->enabled());  // state 5
  msgs->ShowMessage(4, crown->GetBehaviour<LayoutRect>());
  Run(2.2f);
  EXPECT_TRUE(crown->GetBehaviour<Image>()->enabled());
  // Landing on the test rectangle would have switched its picture on, so this shows that the given
  // crown was used in its place.
  EXPECT_FALSE(msgs->testRect->GetBehaviour<Image>()->enabled());
}

TEST_F(Feedback, PassSignAndLineColourFollowTheGhost) {
  SceneObject* signObj = SceneObject::Create("sign");
  // The object stays hidden until its fields are filled, so nothing the mark does on being shown
  // can meet them unset.
  signObj->SetShown(false);
  auto* mark = signObj->AddBehaviour<PassMark>();
  mark->colGood = Color(1, 0, 0, 1);
  mark->colNormal = Color(0, 0.5f, 1, 1);
  mark->good = SceneObject::Create("good");
  mark->bad = SceneObject::Create("bad");
  mark->lineMat = std::make_shared<Material>("Line");
  signObj->SetShown(true);

  // False pairs the bad object with colGood, and true pairs the good object with colNormal.
  // ShowSign is static, so it has to reach the mark made above by itself.
  PassMark::ShowSign(false);
  EXPECT_FALSE(mark->good->isShown());
  EXPECT_TRUE(mark->bad->isShown());
  EXPECT_EQ(mark->lineMat->color(), Color(1, 0, 0, 1));
  // The emission is the line colour times 0.8 here, alpha included.
  EXPECT_EQ(mark->lineMat->GetColor("_EmissionColor"), Color(0.8f, 0, 0, 0.8f));
  PassMark::ShowSign(true);
  EXPECT_TRUE(mark->good->isShown());
  EXPECT_FALSE(mark->bad->isShown());
  EXPECT_EQ(mark->lineMat->color(), Color(0, 0.5f, 1, 1));
  // For this sign the factor is 0.4, so (0, 0.5, 1, 1) becomes (0, 0.2, 0.4, 0.4).
  EXPECT_EQ(mark->lineMat->GetColor("_EmissionColor"), Color(0, 0.2f, 0.4f, 0.4f));
}

TEST_F(Feedback, SoundsAreFoundByExactNameFirstEntryFirst) {
  LogCapture log;
  // Adds a later entry with a name already taken but an id of its own. By name it can't be
  // reached, by id 99 it can.
  sound->clips.push_back({99, AudioClip::Create("second gate", 1, 8000, std::vector<float>(8, 0)), "gate"});
  sound->PlaySound(SoundController::sgate);
  EXPECT_EQ(source->playCount(), 1);
  EXPECT_EQ(source->lastPlayed()->name(), "gate");  // the first entry's clip, not "second gate"
  EXPECT_EQ(log.Count("playing sound: gate"), 1);
  // Wrong case, a trailing space, the empty name and an unknown one must all fail to match, which
  // rules out loose comparison.
  for (const char* missing : {"Gate", "gate ", "", "nope"}) sound->PlaySound(missing);
  EXPECT_EQ(source->playCount(), 1);
  EXPECT_EQ(log.lines().size(), 1u);  // a missing name logs nothing
  sound->PlaySound(99);               // by id: the second entry, and no log line
  EXPECT_EQ(source->playCount(), 2);
  EXPECT_EQ(source->lastPlayed()->name(), "second gate");
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Feedback, EveryEffectDrawsAPitchWithinFivePercent) {
  // Both start outside the allowed range, on the far side, so the first draw replaces them.
  float lo = 2, hi = 0;
  for (int i = 0; i < 400; ++i) {
    sound->PlaySound(SoundController::sCut);
    lo = std::min(lo, source->pitch);
    hi = std::max(hi, source->pitch);
  }
  EXPECT_GE(lo, 0.95f);
  EXPECT_LE(hi, 1.05f);
  // If the draws are spread evenly, the chance that 400 of them all miss the lowest tenth of the
  // range is 0.9 to the power 400, so this does not fail by bad luck.
  EXPECT_LT(lo, 0.96f);  // the whole range is used
  EXPECT_GT(hi, 1.04f);
  float last = source->pitch;
  engine.Frame(kDt);
  EXPECT_EQ(source->pitch, last);  // kept until the next effect
}

TEST_F(Feedback, TwoEffectsInOneFrameOverlapEachAtItsOwnPitch) {
  AudioMixer mixer(8000);
  // The mixer is a local object, so it has to be uninstalled before the test ends, or the audio
  // code would keep a pointer to a dead one.
  AudioMixer::Install(&mixer);
  sound->PlaySound(SoundController::sfall);
  const float first = source->pitch;
  sound->PlaySound(SoundController::sboxHit);
  EXPECT_EQ(mixer.voiceCount(), 2);  // the second does not cut the first short
  EXPECT_NE(source->pitch, first);   // a fresh pitch for each effect
  AudioMixer::Uninstall(&mixer);
}

// Clips are found by exact name and a missing name is silently ignored, so a changed constant
// would mute its sound without any error. The literals here catch that.
TEST_F(Feedback, TheTenSoundNamesAreTheGamesOwn) {
  EXPECT_EQ((std::vector<std::string>{SoundController::sCollision, SoundController::sCut, SoundController::sfall,
                                      SoundController::sboxHit, SoundController::sstar, SoundController::sperfect,
                                      SoundController::sperfectf, SoundController::scrown, SoundController::splus,
                                      SoundController::sgate}),
            (std::vector<std::string>{"collision", "cut", "fall", "boxHit", "star", "perfect", "perfectf", "crown",
                                      "plus", "gate"}));
  EXPECT_EQ(SoundController::sc, sound);
  EXPECT_EQ(SoundController::MyAudioClip{}.name, "clip");
}

// Texture row 0 is the bottom one, so the rows are read from 5 down to 0 to match the order of
// gradientMap. Column 0 is enough, as the texture is one pixel wide. The image must already have a
// sprite.
std::vector<Color> Rows(const Image* bg) {
  std::vector<Color> r;
  auto tex = bg->sprite->texture;
  for (int y = 5; y >= 0; --y) r.push_back(tex->GetPixel(0, y));  // top row first
  return r;
}

TEST_F(Feedback, GradientPaintsSixRowsFromTheMap) {
  const Color R = grad->colors.at(0).color1, B = grad->colors.at(0).color2;
  // With two equal colours the row checks below could not tell a right map from a wrong one.
  ASSERT_NE(R, B);
  grad->SetGradient(0, false);
  EXPECT_EQ(Rows(grad->bgMain), (std::vector<Color>{R, R, R, R, B, B}));
  Sprite* sprite = grad->bgMain->sprite.get();
  EXPECT_EQ(sprite->texture->width(), 1);
  EXPECT_EQ(sprite->texture->height(), 6);
  EXPECT_EQ(sprite->pivot, Vector2(0, 0));
  EXPECT_EQ(sprite->rect.height, 6);

  grad->SetGradient(0, false);  // the same picture again
  EXPECT_EQ(Rows(grad->bgMain), (std::vector<Color>{R, R, R, R, B, B}));
  EXPECT_NE(grad->bgMain->sprite.get(), sprite);

  grad->gradientMap = {1, 1, 1, 1, 1, 1};
  grad->SetGradient(0, false);
  EXPECT_EQ(Rows(grad->bgMain), std::vector<Color>(6, B));
  grad->gradientMap = {0, 2, 0, -1, 0, 0};  // any non-zero entry takes the second colour
  grad->SetGradient(0, false);
  EXPECT_EQ(Rows(grad->bgMain), (std::vector<Color>{R, B, R, B, R, R}));
}

TEST_F(Feedback, GradientPulseScalesTheTopThreeRows) {
  // Real time is 1/60 s after the first frame here; run to where |sin t| is 1/2 (t = pi/6).
  while (Time::realtimeSinceStartup() < 3.14159265f / 6 - 0.5f * kDt) engine.Frame(kDt);
  // The loop ends within half a frame of pi/6, about 0.524 s, so the factor is close to 0.5 and
  // scaled rows differ clearly from plain ones.
  grad->SetGradient(0, true);
  EXPECT_NEAR(grad->f, std::fabs(std::sin(Time::realtimeSinceStartup())), 1e-6f);
  const Color top = grad->colors.at(0).color1, bottom = grad->colors.at(0).color2;
  std::vector<Color> rows = Rows(grad->bgMain);
  for (int k = 0; k < 3; ++k) {
    // The texture rounds each channel to 8 bits, so a difference of one step, 1/255, is allowed.
    EXPECT_NEAR(rows[k].r, top.r * grad->f, 1.0f / 255) << k;
    EXPECT_NEAR(rows[k].g, top.g * grad->f, 1.0f / 255) << k;
    EXPECT_NEAR(rows[k].a, top.a * grad->f, 1.0f / 255) << k;  // alpha too
  }
  // The fourth row has the first colour as well, but lies below the pulse and keeps full strength.
  EXPECT_EQ(rows[3], top);
  EXPECT_EQ(rows[4], bottom);
}

TEST_F(Feedback, TestingKeysShowTheChosenMessageGradientAndFlight) {
  msgs->testInt = 5;
  grad->sellectedGradient = 1;
  // All three presses are queued before a single frame, which must act on each of them: message 5,
  // gradient pair 1 and the diamond's flight.
  Input::QueueKey(Key::M, true);
  Input::QueueKey(Key::T, true);
  Input::QueueKey(Key::D, true);
  engine.Frame(kDt);
  EXPECT_TRUE(msgs->goGoodCut->isShown());
  EXPECT_EQ(Rows(grad->bgMain)[0], grad->colors.at(1).color1);
  EXPECT_TRUE(fsl->diamondFinal->sceneObject()->isShown());
  // O held: the selected pair is painted every frame with the pulse.
  Input::QueueKey(Key::O, true);
  // No release is queued, so one press has to keep painting through all three frames.
  for (int i = 0; i < 3; ++i) {
    grad->bgMain->sprite = nullptr;  // so a frame that paints nothing shows
    engine.Frame(kDt);
    ASSERT_NE(grad->bgMain->sprite, nullptr) << "frame " << i;
    EXPECT_NEAR(grad->f, std::fabs(std::sin(Time::realtimeSinceStartup())), 1e-6f);
    const GradientControll::Gradient2D& pair = grad->colors.at(grad->sellectedGradient);
    std::vector<Color> rows = Rows(grad->bgMain);
    for (int k = 0; k < 6; ++k) {
      Color base = grad->gradientMap.at(k) != 0 ? pair.color2 : pair.color1;
      // Only the top three rows carry the pulse, whichever colour the map gives them.
      Color want = k < 3 ? base * grad->f : base;
      // The texture keeps 8 bits a channel.
      const float q = 0.6f / 255;
      // Rounding to the nearest step is off by at most 0.5/255, so 0.6/255 leaves a little room
      // for float error.
      EXPECT_NEAR(rows[k].r, want.r, q) << "frame " << i << " row " << k;
      EXPECT_NEAR(rows[k].g, want.g, q) << "frame " << i << " row " << k;
      EXPECT_NEAR(rows[k].b, want.b, q) << "frame " << i << " row " << k;
      EXPECT_NEAR(rows[k].a, want.a, q) << "frame " << i << " row " << k;
    }
  }
}

TEST(GradientAtTimeZero, PulseAtSinZeroIsTransparentBlack) {
  Engine engine;
  SceneObject* o = SceneObject::Create("bg");
  auto* g = o->AddBehaviour<GradientControll>();
  g->bgMain = o->AddBehaviour<Image>();
  g->colors = {{"pair", Color::green(), Color::blue()}};
  g->SetGradient(0, true);  // no frame yet: real time 0
  auto tex = g->bgMain->sprite->texture;
  // Rows 3 to 5 are the top three. The sine of 0 is 0, which takes alpha to zero along with the
  // colour.
  for (int y = 3; y <= 5; ++y) EXPECT_EQ(tex->GetPixel(0, y), Color(0, 0, 0, 0)) << y;
  // Row 2 is the fourth from the top, the first one the pulse leaves alone, so it shows the plain
  // first colour.
  EXPECT_EQ(tex->GetPixel(0, 2), Color::green());
  EXPECT_EQ(g->f, 0.0f);
}

}  // namespace
}  // namespace cmtest
