/*
 * Gathers the debug lines of the active DrawBounds each frame and shows them through a pool of
 * line renderers. LateTick toggles, collects, shows and clears; Show grows the pool to the largest
 * number of lines needed so far.
 */
#include "viewer/DebugDrawView.h"

#include "motion/DebugLines.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "viewer/DrawBounds.h"

namespace cm {

void DebugDrawView::LateTick() {
  if (Input::KeyPressed(toggleKey)) {
    DebugLines::enabled = !DebugLines::enabled;
    Log::Info(DebugLines::enabled ? "debug drawing on" : "debug drawing off");
  }
  DebugLines::Clear();
  if (DebugLines::enabled) {
    // Collected first and drawn afterwards, so no drawing code runs during the walk over the
    // scene.
    std::vector<DrawBounds*> boxes;
    Engine::current().scene().ForEachActive([&](Behaviour* b) {
      if (auto* d = dynamic_cast<DrawBounds*>(b)) boxes.push_back(d);
    });
    for (DrawBounds* d : boxes) d->OnDebugDraw();
  }
  // Called when drawing is off too: the empty list then blanks the lines left from the last frame.
  Show();
  DebugLines::Clear();
}

void DebugDrawView::OnDisable() {
  for (Ref<LineRenderer>& lr : pool_)
    if (lr) lr->setPositionCount(0);
  shown_ = 0;
}

void DebugDrawView::Show() {
  const auto& lines = DebugLines::lines();
  // A line renderer per segment, made once and reused.
  while (pool_.size() < lines.size()) {
    SceneObject* o = SceneObject::Create("DebugLine", transform());
    LineRenderer* lr = o->AddBehaviour<LineRenderer>();
    // The segment ends are world points, so this object's own placement must not shift them.
    lr->useWorldSpace = true;
    lr->setWidth(lineWidth);
    lr->setMaterial(lineMaterial);
    pool_.push_back(lr);
  }
  for (size_t i = 0; i < pool_.size(); ++i) {
    LineRenderer* lr = pool_[i].get();
    if (!lr) continue;
    if (i < lines.size()) {
      lr->SetPositions({lines[i].start, lines[i].end});
      lr->startColor = lr->endColor = lines[i].color;
    } else {
      // Blanks the surplus: after 36 lines, a frame with 24 empties the last 12.
      lr->setPositionCount(0);
    }
  }
  shown_ = static_cast<int>(lines.size());
}

}  // namespace cm
