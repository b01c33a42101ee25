#include "ui/Example.h"

#include "platform/RenderSettings.h"

namespace cm {

void Example::OnPreRender() { RenderSettings::wireframe = true; }

void Example::OnPostRender() { RenderSettings::wireframe = false; }

}  // namespace cm
