// Screenshotter: the key S saves what the main camera sees as a numbered PNG file,
// "Assets/Resources/screenshot0000.png" and on, relative to the working folder. Headless runs
// draw nothing, so their pictures are blank.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace cm {

class RenderTarget;

class Screenshotter : public BehaviourT<Screenshotter> {
 public:
  /// Size and target of the pictures (set in the scene).
  std::shared_ptr<RenderTarget> renderTexture;
  /// Number of the next file; 0 at every launch.
  int counter = 0;

  void FrameTick() override;
  /// Points the main camera at renderTexture; at the end of this frame, once the renderer has
  /// drawn into it, the picture is written and the camera points back at the screen.
  void TakeScreenshot();
  Routine CaptureC();
  /// "Assets/Resources/screenshot" + n with at least four digits + ".png".
  static std::string FileName(int n);
};

}  // namespace cm
