// MeshFilter: the mesh an object shows. sharedMesh may be shared by many objects (templates and
// their copies); mesh() gives this object its own editable instance, made on first access.
#pragma once

#include <memory>

#include "platform/Behaviour.h"
#include "platform/Mesh.h"

namespace cm {

class MeshFilter : public BehaviourT<MeshFilter> {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  /// This object's own instance (copied from sharedMesh the first time).
  Mesh* mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    if (!ownsInstance_) {
      sharedMesh = std::make_shared<Mesh>(*sharedMesh);
      ownsInstance_ = true;
    }
    return sharedMesh.get();
  }
  void setMesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    ownsInstance_ = false;
  }

  MeshFilter() = default;
  MeshFilter(const MeshFilter& o) : BehaviourT(o), sharedMesh(o.sharedMesh) {}

 private:
  bool ownsInstance_ = false;
};

}  // namespace cm
