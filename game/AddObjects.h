// AddObjects: a holder of three references. Level elements use PortalPoint (where a gate is
// mounted); editor cells use the text and the image.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Text;
class Image;

class AddObjects : public BehaviourT<AddObjects> {
 public:
  Ref<Text> MyText;
  Ref<Image> MyImg;
  Ref<SceneObject> PortalPoint;
};

}  // namespace cm
