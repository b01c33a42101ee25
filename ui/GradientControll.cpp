/*
 * Each call builds a new texture and sprite from a colour pair, then passes the top and bottom row
 * colours on to the scene. FrameTick triggers it from test keys, T once per press and O on each
 * frame held.
 */
#include "ui/GradientControll.h"

#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Image.h"

namespace cm {

void GradientControll::SetGradient(int index, bool change) {
  constexpr int kRows = 6;
  auto texture = Texture::Create(1, kRows);
  Color p[kRows];
  const Gradient2D& pair = colors.at(index);
  for (int k = 0; k < kRows; ++k) p[k] = gradientMap.at(k) != 0 ? pair.color2 : pair.color1;
  if (change) {
    // The factor swings between 0 and 1 and scales only the top three rows.
    f = std::fabs(std::sin(Time::realtimeSinceStartup()));
    for (int k = 0; k < 3; ++k) p[k] = p[k] * f;
  }
  // The map runs from the top down but texture rows from the bottom up, so k = 0 writes y = 5.
  for (int k = 0; k < kRows; ++k) texture->SetPixel(0, kRows - 1 - k, p[k]);
  texture->Apply();
  // Texture samples clamped at its edges.
  bgMain->sprite = Sprite::Create(texture, Rect{0, 0, 1, kRows}, Vector2(0, 0));
  // The 3D scene's fog and ambient follow the sky.
  RenderSettings::FollowSky(p[0], p[kRows - 1]);
}

void GradientControll::FrameTick() {
  if (Input::KeyPressed(Key::T)) SetGradient(sellectedGradient, false);
  if (Input::KeyHeld(Key::O)) SetGradient(sellectedGradient, true);
}

}  // namespace cm
