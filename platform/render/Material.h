// Material: a shader name and named float, vector and colour properties ("_Color",
// "_EmissionColor", "_Amount", ...). Renderers hold a shared material and make their own
// instance on first write through material(), as per-object materials need.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/math/math.h"

namespace cm {

class Texture;

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  std::string name;
  /// "Lit", "Unlit", "Transparent", "Dissolve", "Line", "Sprite"...
  std::string shader = "Lit";
  std::shared_ptr<Texture> mainTexture;
  int renderQueue = 2000;

  Color color() const { return GetColor("_Color"); }
  void setColor(Color c) { SetColor("_Color", c); }

  void SetFloat(const std::string& n, float v) { floats_[n] = v; }
  float GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it != floats_.end() ? it->second : 0.0f;
  }
  void SetColor(const std::string& n, Color c) { colors_[n] = c; }
  Color GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it != colors_.end() ? it->second : Color::white();
  }
  void SetVector(const std::string& n, Vector4 v) { vectors_[n] = v; }
  Vector4 GetVector(const std::string& n) const {
    auto it = vectors_.find(n);
    return it != vectors_.end() ? it->second : Vector4();
  }
  bool HasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || vectors_.count(n);
  }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Vector4> vectors_;
};

}  // namespace cm
