/*
 * Packs a mesh into a compact byte stream and rebuilds one from it, losing a little precision in
 * everything but the indices. WriteMesh validates the mesh first, then sends a five-byte header,
 * positions, the optional normals, tangents and texture coordinates, and last the triangle indices
 * through one Writer. ReadMesh takes the same sections in the same order through one Reader;
 * nothing marks where a section starts, so the paired Write and Read helpers must change together.
 * The header's format bits tell the reader which optional sections follow.
 */
#include "slicing/MeshSerializer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "slicing/MeshError.h"

namespace cm {

// Appends values least significant byte first by shifting, so the stream is the same whatever the
// byte order of the machine.
class MeshSerializer::Writer {
 public:
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
  }
};

// Walks a byte span it does not own; the bytes must outlive it. Each read checks the remaining
// length first, so a short stream raises MeshError before a byte past the end is touched.
class MeshSerializer::Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
  uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }
  uint16_t U16() {
    Need(2);
    uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  float F32() {
    Need(4);
    uint32_t u = 0;
    // The cast comes before the shift because a byte promotes to signed int, where a top byte of
    // 128 or more shifted by 24 would not fit.
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(bytes_[pos_ + k]) << (8 * k);
    pos_ += 4;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }

 private:
  void Need(size_t n) const {
    // The subtraction cannot wrap, since pos_ moves on only after this check has passed. Writing
    // it as pos_ + n > size would bring in a sum that could overflow.
    if (bytes_.size() - pos_ < n)
      throw MeshError("Unexpected end of mesh data: " + std::to_string(n) + " more byte(s) needed at offset " +
                      std::to_string(pos_) + " of " + std::to_string(bytes_.size()) + ".");
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

namespace {
// Float to an integer code by truncation. In-range values are untouched; NaN and infinities
// (from non-finite input) are pinned so the cast is never undefined.
template <class T>
T Code(float f) {
  constexpr float top = static_cast<float>(std::numeric_limits<T>::max());
  // Written as a negated comparison so that NaN, which fails every comparison, lands here too and
  // becomes 0.
  if (!(f >= 0.0f)) return T(0);
  if (f >= top) return std::numeric_limits<T>::max();
  return static_cast<T>(f);
}

// Maps lo..hi onto 0..65535 and drops the fraction, so a value can come back up to about one step
// low: 0.5 in 0..1 gives 32767.5, is stored as 32767 and reads as about 0.49999. Needs hi above
// lo, or the division has no meaning.
uint16_t QuantizeClamped(float c, float lo, float hi) {
  return Code<uint16_t>(Scalar::Clamp((c - lo) / (hi - lo) * 65535.0f, 0.0f, 65535.0f));
}
float Dequantize(uint16_t q, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(q) / 65535.0f; }
// Centres the code on 128 so that -1, 0 and 1 become 1, 128 and 255 and survive the round trip
// exactly. Values between are truncated: 0.5 gives 191, which reads back as about 0.496.
uint8_t ByteOf(float c) { return Code<uint8_t>(Scalar::Clamp(c * 127.0f + 128.0f, 0.0f, 255.0f)); }
float FromByte(uint8_t b) { return (static_cast<float>(b) - 128.0f) / 127.0f; }

// An optional list is either absent (empty) or has one entry per vertex; the stream stores no
// separate length for it, so any other size could not be read back.
void CheckLength(size_t n, size_t vertices, const char* what) {
  if (n != 0 && n != vertices)
    throw MeshError(std::string("Cannot write mesh: ") + std::to_string(n) + " " + what + " for " +
                    std::to_string(vertices) + " vertices.");
}
}  // namespace

void MeshSerializer::WriteVector3Array16Bit(const std::vector<Vector3>& arr, Writer& w) {
  // An empty list writes no bounds either, which matches the reader's early return for a count of
  // 0.
  if (arr.empty()) return;
  // The box around every point and a cube of edge 0.001 on the first, so no axis is empty.
  Vector3 half(0.0005f, 0.0005f, 0.0005f);
  Vector3 mn = arr[0] - half, mx = arr[0] + half;
  for (const Vector3& v : arr) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  w.F32(mn.x);
  w.F32(mx.x);
  w.F32(mn.y);
  w.F32(mx.y);
  w.F32(mn.z);
  w.F32(mx.z);
  for (const Vector3& v : arr) {
    w.U16(QuantizeClamped(v.x, mn.x, mx.x));
    w.U16(QuantizeClamped(v.y, mn.y, mx.y));
    w.U16(QuantizeClamped(v.z, mn.z, mx.z));
  }
}

void MeshSerializer::ReadVector3Array16Bit(std::vector<Vector3>& arr, int count, Reader& r) {
  if (count == 0) return;
  // Declarators in one declaration are initialized left to right, so these reads follow the
  // writer's min, max order per axis. As arguments of one function call their order would be
  // unspecified.
  float mnx = r.F32(), mxx = r.F32(), mny = r.F32(), mxy = r.F32(), mnz = r.F32(), mxz = r.F32();
  arr.resize(count);
  for (Vector3& v : arr) {
    v.x = Dequantize(r.U16(), mnx, mxx);
    v.y = Dequantize(r.U16(), mny, mxy);
    v.z = Dequantize(r.U16(), mnz, mxz);
  }
}

void MeshSerializer::WriteVector2Array16Bit(const std::vector<Vector2>& arr, Writer& w) {
  if (arr.empty()) return;
  // The margin round the first point keeps both ranges above zero when all coordinates are equal,
  // which would otherwise divide by zero below.
  Vector2 mn = arr[0] - Vector2(0.001f, 0.001f), mx = arr[0] + Vector2(0.001f, 0.001f);
  for (const Vector2& v : arr) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
  }
  w.F32(mn.x);
  w.F32(mx.x);
  w.F32(mn.y);
  w.F32(mx.y);
  // Every value lies inside the bounds, so no clamp is needed.
  for (const Vector2& v : arr) {
    w.U16(Code<uint16_t>((v.x - mn.x) / (mx.x - mn.x) * 65535.0f));
    w.U16(Code<uint16_t>((v.y - mn.y) / (mx.y - mn.y) * 65535.0f));
  }
}

void MeshSerializer::ReadVector2Array16Bit(std::vector<Vector2>& arr, int count, Reader& r) {
  if (count == 0) return;
  float mnu = r.F32(), mxu = r.F32(), mnv = r.F32(), mxv = r.F32();
  arr.resize(count);
  for (Vector2& v : arr) {
    v.x = Dequantize(r.U16(), mnu, mxu);
    v.y = Dequantize(r.U16(), mnv, mxv);
  }
}

void MeshSerializer::WriteVector3ArrayBytes(const std::vector<Vector3>& arr, Writer& w) {
  for (const Vector3& v : arr) {
    w.U8(ByteOf(v.x));
    w.U8(ByteOf(v.y));
    w.U8(ByteOf(v.z));
  }
}

void MeshSerializer::ReadVector3ArrayBytes(std::vector<Vector3>& arr, int count, Reader& r) {
  arr.resize(count);
  for (Vector3& v : arr) {
    v.x = FromByte(r.U8());
    v.y = FromByte(r.U8());
    v.z = FromByte(r.U8());
  }
}

void MeshSerializer::WriteVector4ArrayBytes(const std::vector<Vector4>& arr, Writer& w) {
  for (const Vector4& v : arr) {
    w.U8(ByteOf(v.x));
    w.U8(ByteOf(v.y));
    w.U8(ByteOf(v.z));
    w.U8(ByteOf(v.w));
  }
}

void MeshSerializer::ReadVector4ArrayBytes(std::vector<Vector4>& arr, int count, Reader& r) {
  arr.resize(count);
  for (Vector4& v : arr) {
    v.x = FromByte(r.U8());
    v.y = FromByte(r.U8());
    v.z = FromByte(r.U8());
    v.w = FromByte(r.U8());
  }
}

std::vector<uint8_t> MeshSerializer::WriteMesh(const Mesh* mesh, bool saveTangents) {
  if (mesh == nullptr) throw MeshError("No mesh given!");
  const size_t nv = mesh->vertices.size();
  const size_t nt = mesh->triangles.size() / 3;
  // The counts are 16-bit on disk; the reader refuses more than these anyway.
  if (nv > kMaxVertices)
    throw MeshError("Cannot write mesh: " + std::to_string(nv) + " vertices, the format holds at most 64000.");
  if (nt > kMaxTriangles)
    throw MeshError("Cannot write mesh: " + std::to_string(nt) + " triangles, the format holds at most 64000.");
  if (mesh->triangles.size() % 3 != 0)
    throw MeshError("Cannot write mesh: " + std::to_string(mesh->triangles.size()) +
                    " triangle indices is not a multiple of 3.");
  CheckLength(mesh->normals.size(), nv, "normals");
  CheckLength(mesh->uv.size(), nv, "texture coordinates");
  if (saveTangents) CheckLength(mesh->tangents.size(), nv, "tangents");
  for (size_t i = 0; i < mesh->triangles.size(); ++i) {
    int32_t idx = mesh->triangles[i];
    if (idx < 0 || static_cast<size_t>(idx) >= nv)
      throw MeshError("Cannot write mesh: triangle index " + std::to_string(idx) + " at position " +
                      std::to_string(i) + " is outside the " + std::to_string(nv) + " vertices.");
  }

  // Bit 1 is always set; 2, 4 and 8 announce normals, tangents and texture coordinates. A mesh
  // with normals and texture coordinates but no saved tangents gets 1 + 2 + 8 = 11.
  uint8_t format = 1;
  if (!mesh->normals.empty()) format |= 2;
  if (saveTangents && !mesh->tangents.empty()) format |= 4;
  if (!mesh->uv.empty()) format |= 8;

  Writer w;
  // Room for the largest case, so the buffer does not regrow: 5 header bytes, 24 and 16 for the
  // two sets of bounds, then per vertex 6 + 3 + 4 + 4 = 17 and per triangle three 16-bit indices.
  w.bytes.reserve(5 + 24 + 16 + nv * 17 + nt * 6);
  w.U16(static_cast<uint16_t>(nv));
  w.U16(static_cast<uint16_t>(nt));
  w.U8(format);
  WriteVector3Array16Bit(mesh->vertices, w);
  WriteVector3ArrayBytes(mesh->normals, w);
  // Uses the same flag as the format bit above; tangents written without their bit would be read
  // as the next section.
  if (saveTangents) WriteVector4ArrayBytes(mesh->tangents, w);
  WriteVector2Array16Bit(mesh->uv, w);
  for (int32_t idx : mesh->triangles) w.U16(static_cast<uint16_t>(idx));
  // bytes is a member of a local, which return would copy; the explicit move hands over its
  // storage.
  return std::move(w.bytes);
}

Mesh MeshSerializer::ReadMesh(std::span<const uint8_t> bytes) {
  if (bytes.data() == nullptr || bytes.size() <= 4) throw MeshError("Invalid mesh file!");
  Reader r(bytes);
  int nv = r.U16();
  int nt = r.U16();
  int format = r.U8();
  if (nv > kMaxVertices) throw MeshError("Invalid vertex count in the mesh data!");
  if (nt > kMaxTriangles) throw MeshError("Invalid triangle count in the mesh data!");
  // Leaves the odd values 1 to 15: positions are mandatory, and unknown higher bits are refused
  // because their sections could not be skipped.
  if (format < 1 || format > 15 || (format & 1) == 0) throw MeshError("Invalid vertex format in the mesh data!");

  Mesh mesh;
  ReadVector3Array16Bit(mesh.vertices, nv, r);
  if (format & 2) ReadVector3ArrayBytes(mesh.normals, nv, r);
  if (format & 4) ReadVector4ArrayBytes(mesh.tangents, nv, r);
  if (format & 8) ReadVector2Array16Bit(mesh.uv, nv, r);
  mesh.triangles.resize(static_cast<size_t>(nt) * 3);
  for (size_t i = 0; i < mesh.triangles.size(); ++i) {
    int idx = r.U16();
    // An index past the vertices would make every later use of the mesh read out of bounds.
    if (idx >= nv)
      throw MeshError("Invalid triangle index " + std::to_string(idx) + " at index position " + std::to_string(i) +
                      " in the mesh data (" + std::to_string(nv) + " vertices).");
    mesh.triangles[i] = idx;
  }
  // Bounds are not stored in the stream, so they are rebuilt here from the dequantized positions.
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace cm
