// PassMark: the sign at the next gate telling whether the block as now cut will pass it. The
// instance fields are copied into statics at set-up so the sign is driven without a reference.
// Note the pairing: colGood is the line colour of the fail sign, colNormal of the pass sign.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/math.h"
#include "platform/render/Material.h"

namespace cm {

class PassMark : public BehaviourT<PassMark> {
 public:
  Color colGood;
  Color colNormal;
  Ref<SceneObject> good;  ///< the pass sign
  Ref<SceneObject> bad;   ///< the fail sign
  std::shared_ptr<Material> lineMat;

  static inline Color colGoodS;
  static inline Color colNormalS;
  static inline Ref<SceneObject> goodS;
  static inline Ref<SceneObject> badS;
  static inline std::shared_ptr<Material> lineMatS;

  void Setup() override;
  static void ShowSign(bool isGood);
};

}  // namespace cm
