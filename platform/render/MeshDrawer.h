// MeshDrawer: draws the object's MeshHolder mesh with its material. material() makes a
// per-object instance on first access; sharedMaterial stays shared.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace cm {

class Renderer : public Behaviour {
 public:
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;
  /// Sorting layer identifier: draw order among transparent renderers.
  int sortingLayerID = 0;
  /// See-through only: sorted as if this many units nearer the camera than its position, so a
  /// symbol standing on a see-through plate is drawn after the plate from every side.
  float sortNearer = 0;

  Material* material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
    if (!ownsInstance_) {
      sharedMaterial = std::make_shared<Material>(*sharedMaterial);
      ownsInstance_ = true;
    }
    return sharedMaterial.get();
  }
  void setMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsInstance_ = false;
  }

  Renderer() = default;
  Renderer(const Renderer& o) : Behaviour(o), sharedMaterial(o.sharedMaterial), castShadows(o.castShadows),
                                    sortingLayerID(o.sortingLayerID), sortNearer(o.sortNearer) {}

 private:
  bool ownsInstance_ = false;
};

class MeshDrawer : public BehaviourT<MeshDrawer, Renderer> {};

}  // namespace cm
