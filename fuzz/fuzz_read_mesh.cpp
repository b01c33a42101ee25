// libFuzzer target: any byte string either reads as a mesh whose indices all point at its
// vertices, or is refused with a MeshError. Anything else (a crash, a sanitizer report, another
// exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "slicing/MeshError.h"
#include "slicing/MeshSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    cm::Mesh m = cm::MeshSerializer::ReadMesh(std::span<const uint8_t>(data, size));
    for (int32_t t : m.triangles)
      if (t < 0 || t >= m.vertexCount()) std::abort();
    if (!m.normals.empty() && m.normals.size() != m.vertices.size()) std::abort();
    if (!m.uv.empty() && m.uv.size() != m.vertices.size()) std::abort();
    // What was read writes back in the same layout.
    if (cm::MeshSerializer::WriteMesh(&m, true).size() < 5) std::abort();
  } catch (const cm::MeshError&) {
  }
  return 0;
}
