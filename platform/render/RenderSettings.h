// RenderSettings: scene-wide drawing state: fog, the one directional light, the sky/ground
// ambient, the contact shadow and the wireframe switch. Headless runs keep the values; the GL
// renderer reads them every frame.
#pragma once

#include <memory>

#include "platform/math/math.h"

namespace cm {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.94f, 0.98f, 1.0f, 1.0f};
  static inline FogMode fogMode = FogMode::Linear;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 30.0f;
  static inline float fogEndDistance = 140.0f;
  /// Hemisphere ambient: lit faces get `ambientSkyColor` from above and `ambientGroundColor`
  /// from below, blended by the face's slope, times `ambientIntensity`.
  static inline Color ambientSkyColor{0.81f, 0.90f, 1.0f, 1.0f};
  static inline Color ambientGroundColor{0.91f, 0.89f, 0.84f, 1.0f};
  static inline float ambientIntensity = 0.5f;
  /// Direction the light travels, for a camera looking along +z (from behind the camera, above
  /// and to its left); it turns about the vertical
  /// with each camera's heading.
  static inline Vector3 lightDirection = Quaternion::Euler(42, 30, 0) * Vector3::forward();
  static inline Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
  static inline float lightIntensity = 0.75f;
  /// Drawn as a soft blot on the ground under every mesh whose material has "_ContactShadow"
  /// above 0 ("_ShadowDrop": how far the ground lies below the object's origin). Null: no
  /// contact shadows.
  static inline std::shared_ptr<Material> contactShadow;
  /// Draw triangles as lines (the debug wireframe switch).
  static inline bool wireframe = false;

  /// Fog and ambient follow a sky gradient: the fog takes the horizon colour, the ambient from
  /// above leans toward the top colour and the one from below is the horizon warmed toward the
  /// track's off-white.
  static void FollowSky(Color top, Color horizon) {
    fogColor = horizon;
    fogColor.a = 1;
    ambientSkyColor = Color::Lerp(horizon, top, 0.3f);
    ambientSkyColor.a = 1;
    ambientGroundColor = Color::Lerp(horizon, Color(0.9f, 0.86f, 0.78f, 1.0f), 0.7f);
    ambientGroundColor.a = 1;
  }
};

}  // namespace cm
