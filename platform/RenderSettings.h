// RenderSettings: scene-wide drawing state: fog, the one directional light, ambient light and
// the wireframe switch. Headless runs keep the values; the GL renderer reads them every frame.
#pragma once

#include "platform/math.h"

namespace cm {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  static inline Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};
  /// Direction the light travels, for a camera looking along +z; it turns about the vertical
  /// with each camera's heading.
  static inline Vector3 lightDirection = Quaternion::Euler(50, -30, 0) * Vector3::forward();
  static inline Color lightColor{1.0f, 0.96f, 0.9f, 1.0f};
  /// Draw triangles as lines (the debug wireframe switch).
  static inline bool wireframe = false;
};

}  // namespace cm
