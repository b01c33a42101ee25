// DebugDrawView: a key switches debug drawing on and off; while it is on, every DrawBounds in
// the scene adds its box each frame and the recorded DebugLines are shown as thin lines.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

namespace cm {

class DebugDrawView : public BehaviourT<DebugDrawView> {
 public:
  /// Switches debug drawing.
  Key toggleKey = Key::B;
  /// Width of the shown lines, world units.
  float lineWidth = 0.015f;
  std::shared_ptr<Material> lineMaterial;

  void LateTick() override;
  void OnDisable() override;

  /// Segments shown in the last frame.
  int shownLines() const { return shown_; }

 private:
  void Show();
  std::vector<Ref<LineRenderer>> pool_;
  int shown_ = 0;
};

}  // namespace cm
