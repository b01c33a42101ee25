// MeshHolder: the mesh an object shows. commonMesh may be shared by many objects (templates and
// their copies); mesh() gives this object its own editable instance, made on first access.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Mesh.h"

namespace cm {

class MeshHolder : public BehaviourT<MeshHolder> {
 public:
  std::shared_ptr<Mesh> commonMesh;

  /// This object's own instance (copied from commonMesh the first time).
  Mesh* mesh() {
    if (!commonMesh) commonMesh = std::make_shared<Mesh>();
    if (!ownsInstance_) {
      commonMesh = std::make_shared<Mesh>(*commonMesh);
      ownsInstance_ = true;
    }
    return commonMesh.get();
  }
  void setMesh(std::shared_ptr<Mesh> m) {
    commonMesh = std::move(m);
    ownsInstance_ = false;
  }

  MeshHolder() = default;
  MeshHolder(const MeshHolder& o) : BehaviourT(o), commonMesh(o.commonMesh) {}

 private:
  bool ownsInstance_ = false;
};

}  // namespace cm
