/*
 * The three view switches flip a flag of their own and then push it out, while the panel toggle
 * works from the panel's actual state.
 */
#include "ui/DebugOptions.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "ui/UIController.h"

namespace cm {

void DebugOptions::ToggleOptionsPanel() { optionsPanel->SetShown(!optionsPanel->isShown()); }

void DebugOptions::ToggleFog() {
  fog = !fog;
  RenderSettings::fog = fog;
}

void DebugOptions::ToggleBuildings() {
  buildings = !buildings;
  buildingsParent->SetShown(buildings);
}

void DebugOptions::ToggleDistances() {
  distance = !distance;
  UIController::uic->mainCamera->farClipPlane = distance ? 1000.0f : 150.0f;
}

}  // namespace cm
