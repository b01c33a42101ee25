#include "game/RunRewards.h"

#include "game/ControllerCalls.h"
#include "game/GameController.h"
#include "game/LevelBuild.h"
#include "game/LevelRun.h"
#include "game/MainObjectAnchor.h"
#include "game/Progress.h"
#include "game/Reward.h"
#include "game/Scoring.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MeshDrawer.h"

namespace cm {

using namespace controller;

namespace {
// A pickup copy showing its crown or its plus; null when the template has no RewardPickup.
SceneObject* Pickup(SceneObject* prefab, float points, bool crown, int index) {
  if (!prefab) return nullptr;
  SceneObject* p = SceneObject::CopyTemplate(prefab, nullptr);
  Reward* r = p->GetBehaviour<Reward>();
  if (!r) {
    Log::Error("The pickup template has no RewardPickup");
    SceneObject::Destroy(p);
    return nullptr;
  }
  r->Place(points, crown, index);
  return p;
}
}  // namespace

void RunRewards::CreatePlusSign(GameController& game, float pScore) {
  const int gate = GameController::gate;
  if (gate < 1 || gate > static_cast<int>(game.Portals.size()) || !game.Portals[gate - 1]) return;
  SceneObject* p = Pickup(game.rewardPrefab.get(), pScore, false, 0);
  if (!p) return;
  // The level owns its pickups: one left lying (a skipped level, a block that ran past it) must
  // not be collected on the next level's path.
  game.fordelete.push_back(p);
  Transform* g = game.Portals[gate - 1]->transform();
  p->transform()->setForward(g->right());
  p->transform()->setPosition(g->position() - g->right() * 7.0f);
}

Routine RunRewards::CreateRewards(GameController& game) {
  const int build = game.build_->generation();
  noOfCrowns = 0;
  std::vector<Ref<SceneObject>> placed;
  for (size_t i = 0; i < game.scores.size(); ++i) {
    if (game.scores[i] != 300) continue;
    ++noOfCrowns;
    SceneObject* c = Pickup(game.rewardPrefab.get(), 300, true, static_cast<int>(i));
    if (c) {
      game.fordelete.push_back(c);
      placed.push_back(c);
      if (!game.Portals.empty() && game.Portals.back()) {
        Transform* last = game.Portals.back()->transform();
        float n = static_cast<float>(placed.size());
        c->transform()->setPosition(last->position() - last->right() * (4 * n + 5));
        c->transform()->setForward(last->right());
      }
    }
    co_await WaitSeconds{0.1f};
    if (build != game.build_->generation()) co_return;  // the level is gone: no crowns in the next one
  }
}

void RunRewards::GrowMainObject(GameController& game, int pIndex, bool isCrown) {
  if (isCrown)
    game.StartRoutine(game.GrowWithCrown(pIndex));
  else
    game.StartRoutine(game.GrowMainObjectC());
}

Routine RunRewards::GrowMainObjectC(GameController& game) {
  const int build = game.build_->generation();
  if (Animator* a = AnimatorOf(game.mainObjParent)) a->SetTrigger("Collect");
  co_await NextFrame{};
  if (build != game.build_->generation()) co_return;  // a pickup of a finished level grows nothing
  if (game.mainObj) SceneObject::Destroy(game.mainObj.get());
  if (game.backObject) SceneObject::Destroy(game.backObject.get());
  game.MakeNewMainObject();
  if (game.dissolve) game.dissolve->SetFloat("_Amount", 1);
}

Routine RunRewards::GrowWithCrown(GameController& game, int pIndex) {
  const int build = game.build_->generation();
  co_await NextFrame{};
  if (build != game.build_->generation()) co_return;  // a pickup of a finished level grows nothing
  Transform* mainObjParent = game.mainObjParent.get();
  if (Animator* a = AnimatorOf(mainObjParent)) a->SetTrigger("Crown");
  // A piece cut off just before the pass still falls under mainObjParent with its copied
  // anchors; a crown box hung there would fall and vanish with it.
  auto onDroppedPiece = [mainObjParent](const MainObjectAnchor* a) {
    for (const Transform* t = a->transform(); t && t != mainObjParent; t = t->parent())
      if (t->sceneObject()->HasTag("Player")) return true;
    return false;
  };
  MainObjectAnchor* freeEnd = nullptr;
  if (mainObjParent)
    for (MainObjectAnchor* a : mainObjParent->sceneObject()->GetBehavioursInChildren<MainObjectAnchor>(true))
      if (!a->child && !a->sceneObject()->destroyPending() && !onDroppedPiece(a)) freeEnd = a;
  if (!freeEnd || !game.boxCrownPrefab) {
    Log::Error("GrowWithCrown: no free anchor or no crown box template");
    co_return;
  }
  SceneObject* b = SceneObject::CopyTemplate(game.boxCrownPrefab.get(), freeEnd->transform());
  freeEnd->child = b;
  b->transform()->setLocalPosition({-0.15f, 0, 0});
  b->transform()->setLocalRotation(Quaternion::identity());
  if (Renderer* r = b->GetBehaviour<Renderer>()) game.StartRoutine(game.BoxGlowGold(r));

  bool iconSet = GameHooks::CrownGateIcon && GameHooks::CrownGateIcon(pIndex);
  if (!iconSet) {
    int icons = GameHooks::GateIconCount ? GameHooks::GateIconCount() : 0;
    Log::Warning("GrowWithCrown: no gate icon " + std::to_string(pIndex) + " for the crown");
    Log::Warning("crownCollected: " + std::to_string(crownCollected));
    Log::Warning("gate icons: " + std::to_string(icons));
  }
  if (game.mainObj) game.mainObj->transform()->setLocalScale(game.mainObj->transform()->localScale() * 1.1f);
  ++crownCollected;
}

Routine RunRewards::BoxGlowGold(Renderer* renderer) {
  Ref<Renderer> r(renderer);
  if (!r) co_return;
  Material* m = r->material();
  // The emission may be stored as a colour or as a vector; the glow scales whichever is set.
  bool asColor = m->colors().count(strEmission) != 0;
  Vector4 v = asColor ? Vector4(m->GetColor(strEmission).r, m->GetColor(strEmission).g, m->GetColor(strEmission).b,
                                m->GetColor(strEmission).a)
                      : m->GetVector(strEmission);
  auto set = [&](float k) {
    if (asColor)
      m->SetColor(strEmission, Color(v.x * k, v.y * k, v.z * k, v.w * k));
    else
      m->SetVector(strEmission, v * k);
  };
  float mult = 20, start = 20;
  set(20);
  while (mult > 1) {
    mult -= Time::deltaTime() * start * 2;
    set(mult);
    co_await EndOfFrame{};
    if (!r) co_return;
    m = r->material();
  }
}

void RunRewards::TestGlow(GameController& game) {
  if (!game.TestGlowObj) return;
  if (Renderer* r = game.TestGlowObj->GetBehaviour<Renderer>()) game.StartRoutine(game.BoxGlowGold(r));
}

float RunRewards::CalculateFinalScore(const GameController& game) {
  if (game.scores.empty()) {
    // A run without gate scores (a level without gates) would divide 0 by 0.
    Log::Warning("MAX VALUE: 0, SCORE: 0 (no gate scores)");
    return 0;
  }
  Scoring::Final f = Scoring::FinalScore(game.scores);
  Log::Info("MAX VALUE: " + FloatText(f.max) + ", SCORE: " + FloatText(f.score));
  return f.score / f.max;
}

void RunRewards::RewardVideoEnd(const std::string& adName) {
  GameController*& gc = GameController::gc;
  if (adName == Vars::videoDoubleDiamonds) GameHooks::Call(GameHooks::DoubleBonusDiamonds);
  if (adName == Vars::videoSkipLevel) {
    // Skipped from the result screen, the level stays finished and has already been counted.
    if (!gc || !gc->run_->levelEnded()) {
      Progress::Record(Vars::currentLevel, Progress::Result::Skipped);
      Progress::LevelLeft();
    }
    if (gc) gc->PlayWithTap();
    LogAppEvent("Level Skipped");
  }
}

}  // namespace cm
