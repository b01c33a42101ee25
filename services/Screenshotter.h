// Screenshotter: the key S saves what the main camera sees as a numbered PNG file,
// "Assets/Resources/screenshot0000.png" and on, relative to the working folder.
#pragma once

#include <memory>
#include <string>

#include "platform/Behaviour.h"

namespace cm {

class RenderTexture;

class Screenshotter : public BehaviourT<Screenshotter> {
 public:
  /// Size and target of the pictures (set in the scene).
  std::shared_ptr<RenderTexture> renderTexture;
  /// Number of the next file; 0 at every launch.
  int counter = 0;

  void Update() override;
  void TakeScreenshot();
  /// "Assets/Resources/screenshot" + n with at least four digits + ".png".
  static std::string FileName(int n);
};

}  // namespace cm
