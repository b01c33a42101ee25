#include "services/Screenshotter.h"

#include <cstdio>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/RenderTarget.h"

namespace cm {

std::string Screenshotter::FileName(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return std::string("Assets/Resources/screenshot") + digits + ".png";
}

void Screenshotter::FrameTick() {
  if (Input::KeyPressed(Key::S)) TakeScreenshot();
}

void Screenshotter::TakeScreenshot() { StartRoutine(CaptureC()); }

Routine Screenshotter::CaptureC() {
  Ref<Camera> camera = Camera::main();
  std::shared_ptr<RenderTarget> target = renderTexture;
  if (camera) camera->targetTexture = target;
  co_await EndOfFrame{};  // the render phase has drawn the camera into the target
  std::shared_ptr<Texture> picture = target->ReadPixels();
  picture->Apply();
  const std::string path = FileName(counter);
  std::string error;
  const bool written = Storage::WriteAllBytes(path, ImageConversion::EncodeToPNG(*picture), &error);
  ++counter;
  // Back at the screen, not at whatever it held before: a second shot taken in the same frame
  // would otherwise hand the picture target back as the camera's output.
  if (camera) camera->targetTexture = nullptr;
  // The error names the path and the system's reason.
  if (written)
    Log::Info("Screenshot saved.");
  else
    Log::Error("Screenshot not saved: " + error);
}

}  // namespace cm
