// ElementTemplates: the level's path pieces ("3dEl/..."), a straight road and the four curves,
// each with its named path points (tag "ElPoints") and, on the straight, the gate's portal point.
#pragma once

#include "content/SceneMaterials.h"
#include "platform/core/TemplateStore.h"

namespace cm {

class ElementTemplates {
 public:
  /// Registers every element of ElementLayout in `t`, drawn with `m.road`.
  static void Register(TemplateStore& t, const SceneMaterials& m);
};

}  // namespace cm
