/*
 * Turns a state number into the icon's face and crown pictures.
 */
#include "ui/UIgatePrefab.h"

#include "platform/widgets/Image.h"

namespace cm {

void UIgatePrefab::SetImage(int level) {
  if (level < 0 || level > 5) return;
  img->sprite = level == 0 ? notfinished : (level == 1 ? current : finished);
  const bool crownShown = level == 3 || level == 5;
  crown->SetShown(crownShown);
  // In state 5 the crown object is shown without its image, leaving PerfectCutC a place to fly to.
  if (crownShown)
    if (Image* picture = crown->GetBehaviour<Image>()) picture->setEnabled(level == 3);
  crownCollected->SetShown(level == 4);
}

}  // namespace cm
