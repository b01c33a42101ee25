// ImageWithDebug: an image widget that logs its enabling and disabling with the index of its
// parent among the parent's siblings.
#pragma once

#include "platform/widgets/Image.h"

namespace cm {

class ImageWithDebug : public BehaviourT<ImageWithDebug, Image> {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int ParentIndex() const;
};

}  // namespace cm
