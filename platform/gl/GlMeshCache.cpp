/*
 * Keeps one vertex array with its two buffers per mesh, keyed by the mesh's address. Upload
 * refills them only when the mesh's version differs from the one last sent, then returns the entry
 * to draw from. Entries hold weak references, so the cache does not keep a mesh alive; Sweep later
 * frees the GL objects of those that are gone.
 */
#include "platform/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/math/Mesh.h"

namespace cm {

namespace {
void Free(GlMeshCache::Entry& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  glDeleteVertexArrays(1, &g.vao);
}
}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [k, m] : entries_) Free(m);
}

// The returned pointer survives later uploads, since unordered_map does not move its elements, but
// not a Sweep that erases the entry.
const GlMeshCache::Entry* GlMeshCache::Upload(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
  Entry& g = entries_[mesh.get()];
  if (g.mesh.lock() != mesh) {  // new mesh, or a new one at a freed one's address
    g.mesh = mesh;
    g.version = ~0ull;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  if (g.version != mesh->version) {
    const size_t n = mesh->vertices.size();
    // Eight floats per vertex: position at 0, normal at 3, uv at 6. Missing normals or uvs stay
    // zero.
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float* d = &data[i * 8];
      d[0] = mesh->vertices[i].x;
      d[1] = mesh->vertices[i].y;
      d[2] = mesh->vertices[i].z;
      if (i < mesh->normals.size()) {
        d[3] = mesh->normals[i].x;
        d[4] = mesh->normals[i].y;
        d[5] = mesh->normals[i].z;
      }
      if (i < mesh->uv.size()) {
        d[6] = mesh->uv[i].x;
        d[7] = mesh->uv[i].y;
      }
    }
    // Indices that point past the vertices would read outside the buffer: drop such triangles.
    std::vector<uint32_t> idx;
    idx.reserve(mesh->triangles.size());
    // Leftover indices that do not fill a triangle are ignored: of 7, the first 6 are used.
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
      int32_t a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
      if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
      idx.insert(idx.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
    }
    // Bound first because the vertex array records the index buffer and attribute pointers set
    // below; unbinding it at the end keeps later bindings out of it.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // Counts only the indices kept, so it can be 0 even though an entry is returned.
    g.count = static_cast<int>(idx.size());
    g.version = mesh->version;
  }
  return &g;
}

void GlMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cm
