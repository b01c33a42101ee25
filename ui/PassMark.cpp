/*
 * Copies the scene's sign settings into statics and plugs show and hide handlers into GameHooks,
 * so callers need no PassMark instance.
 */
#include "ui/PassMark.h"

#include "game/GameHooks.h"

namespace cm {

void PassMark::Setup() {
  goodS = good;
  badS = bad;
  colGoodS = colGood;
  colNormalS = colNormal;
  lineMatS = lineMat;
  GameHooks::ShowSign = ShowSign;
  GameHooks::HideSign = [] {
    if (goodS) goodS->SetShown(false);
    if (badS) badS->SetShown(false);
  };
}

void PassMark::ShowSign(bool isGood) {
  goodS->SetShown(isGood);
  badS->SetShown(!isGood);
  // The fail colour glows at 0.8 of its strength, the pass colour at 0.4.
  if (isGood) {
    lineMatS->setColor(colNormalS);
    lineMatS->SetColor("_EmissionColor", colNormalS * 0.4f);
  } else {
    lineMatS->setColor(colGoodS);
    lineMatS->SetColor("_EmissionColor", colGoodS * 0.8f);
  }
}

}  // namespace cm
