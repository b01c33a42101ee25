#include "ui/PassMark.h"

namespace cm {

void PassMark::Setup() {
  goodS = good;
  badS = bad;
  colGoodS = colGood;
  colNormalS = colNormal;
  lineMatS = lineMat;
}

void PassMark::ShowSign(bool isGood) {
  goodS->SetActive(isGood);
  badS->SetActive(!isGood);
  if (isGood) {
    lineMatS->setColor(colNormalS);
    lineMatS->SetColor("_EmissionColor", colNormalS * 0.4f);
  } else {
    lineMatS->setColor(colGoodS);
    lineMatS->SetColor("_EmissionColor", colGoodS * 0.8f);
  }
}

}  // namespace cm
