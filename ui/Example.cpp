/*
 * The wireframe switch is shared render state, so it is cleared again after the draw.
 */
#include "ui/Example.h"

#include "platform/render/RenderSettings.h"

namespace cm {

void Example::OnBeforeDraw() { RenderSettings::wireframe = true; }

void Example::OnAfterDraw() { RenderSettings::wireframe = false; }

}  // namespace cm
