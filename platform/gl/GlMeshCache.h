// GlMeshCache: GPU copies of meshes (a vertex array with positions, normals and uvs, and an index
// buffer), cached by mesh and uploaded again when its version moves. Needs a current GL context
// for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace cm {

class Mesh;

class GlMeshCache {
 public:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = ~0ull;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;  ///< indices to draw
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  /// The GPU copy of `mesh`, uploaded if new or changed; null for a mesh with nothing to draw.
  /// Triangles naming a vertex past the end are left out.
  const Entry* Upload(const std::shared_ptr<Mesh>& mesh);
  /// Frees the copies of meshes that no longer exist.
  void Sweep();

 private:
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace cm
