// BlockTemplates: the block ("MainObject") and what it meets on the way: the crown box
// ("BoxCrown"), the pickup ("Reward") with its effect ("PickupEffect"), and the curve pivot
// ("Centar").
#pragma once

#include "content/SceneMaterials.h"
#include "platform/core/TemplateStore.h"

namespace cm {

class BlockTemplates {
 public:
  struct Built {
    SceneObject* block = nullptr;
    SceneObject* crownBox = nullptr;
    SceneObject* reward = nullptr;
    SceneObject* pickupEffect = nullptr;
    SceneObject* pivot = nullptr;
  };

  static Built Register(TemplateStore& t, const SceneMaterials& m);
};

}  // namespace cm
