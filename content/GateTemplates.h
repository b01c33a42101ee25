// GateTemplates: the gates ("Portals/" + hole name), each a wall round its hole (tag "Portal",
// convex mesh colliders), the gate part with its pass trigger beyond the wall and the hole prism
// the ghost is measured against; also the carrier and the lane parent the gates are laid on.
#pragma once

#include "content/SceneMaterials.h"
#include "platform/core/TemplateStore.h"

namespace cm {

class GateTemplates {
 public:
  struct Built {
    SceneObject* carrier = nullptr;
    SceneObject* lane = nullptr;
  };

  /// Registers the carrier, the lane parent and one gate per HoleShapes shape in `t`.
  static Built Register(TemplateStore& t, const SceneMaterials& m);
};

}  // namespace cm
