/*
 * Sets a level icon's number, face and gift picture from a level index and a state chosen by the
 * caller.
 */
#include "ui/UIlevelPrefab.h"

#include <string>

#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cm {

void UIlevelPrefab::SetLevel(int level, int state) {
  // Levels count from 0 in the code, so index 0 reads "1".
  txt->text = std::to_string(level + 1);
  switch (state) {
    case 0:
      img->sprite = gray;
      present->SetShown(false);
      break;
    case 1:
      img->sprite = blue;
      present->SetShown(false);
      break;
    case 2:
      img->sprite = green;
      present->SetShown(false);
      break;
    case 3:
      img->sprite = nullptr;
      // Zero alpha makes the face itself invisible beside the gift.
      img->color = Color(0, 0, 0, 0);
      present->SetShown(true);
      break;
    case 4:
      img->sprite = gold;
      present->SetShown(false);
      break;
    case 5:
      img->sprite = skipped;
      present->SetShown(false);
      break;
    default:
      break;
  }
}

}  // namespace cm
