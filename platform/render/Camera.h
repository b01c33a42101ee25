// Camera: a view into the scene, perspective or orthographic, looking along its transform's +z.
//
// Coordinates: viewport points run 0..1 from the bottom left of the camera's rect; screen points
// are pixels with the origin at the bottom left; the z of a point given to or returned by the
// conversions is the distance in front of the camera along its forward axis (world units).
// Rays start on the near clipping plane.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class RenderTarget;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public BehaviourT<Camera> {
 public:
  float fieldOfView = 60.0f;     ///< vertical, degrees
  float nearClipPlane = 0.3f;    ///< world units
  float farClipPlane = 1000.0f;  ///< world units
  bool orthographic = false;
  float orthographicSize = 5.0f; ///< half the view height, world units
  float depth = 0;               ///< drawing order: lower first
  int cullingMask = ~0;          ///< layers drawn
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  std::shared_ptr<RenderTarget> targetTexture;  ///< drawn into this instead of the screen
  Rect rect{0, 0, 1, 1};         ///< normalised viewport rect on the screen

  Camera() = default;
  Camera(const Camera& o);
  ~Camera() override;

  /// Width over height: the pixel rect's unless set.
  float aspect() const;
  void setAspect(float a) { aspect_ = a; }

  int pixelWidth() const;
  int pixelHeight() const;

  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;
  Vector3 WorldToScreen(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorld(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  /// GL-style projection (clip space z in -1..1) of the camera's view frustum.
  Matrix4x4 projectionMatrix() const;
  /// World to camera space (camera looks along +z in it; no scale).
  Matrix4x4 worldToCameraMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

  /// First enabled camera of the current scene whose object is tagged "MainCamera".
  static Camera* main();
  /// Enabled cameras of the current scene, by depth, then creation order.
  static std::vector<Camera*> allCameras();

 private:
  float aspect_ = 0;  // 0: follow the pixel rect
};

}  // namespace cm
