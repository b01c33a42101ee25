/*
 * Pins down the binary mesh format byte by byte and checks that reading undoes writing. The tests
 * build a Mesh, pass it to WriteMesh, then either inspect the bytes at fixed offsets or hand them,
 * sometimes cut short or altered, to ReadMesh. Offsets follow from the block order: 5 header
 * bytes, 24 of position bounds, 6 per position, 3 per normal, 4 per tangent, 16 of texture bounds,
 * 4 per uv and 6 per triangle, where an absent block takes no space. Refusals are recognised by
 * their MeshError text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "slicing/MeshError.h"
#include "slicing/MeshSerializer.h"
#include "TestMeshes.h"

using namespace cm;

namespace {
// An empty result means that f did not throw, so a test expecting a message also fails when bad
// input is accepted. Exceptions other than MeshError pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const MeshError& e) {
    return e.what();
  }
  return "";
}

float F32At(const std::vector<uint8_t>& b, size_t off) {
  // The top byte is cast before the shift because a uint8_t promotes to int, and 128 or more
  // shifted by 24 does not fit a positive int. Negative bounds have that bit set.
  uint32_t u = b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
uint16_t U16At(const std::vector<uint8_t>& b, size_t off) { return static_cast<uint16_t>(b[off] | (b[off + 1] << 8)); }

// The first vertex and first uv are zero on purpose: bounds are expected to widen around the first
// element, so the expected minima depend on this order.
Mesh Triangle() {
  Mesh m;
  m.vertices = {{0, 0, 0}, {2, 0, 1}, {0, 4, -1}};
  m.normals = {{0, 0, 1}, {0, 0, -1}, {0.6f, 0.8f, 0}};
  m.uv = {{0, 0}, {1, 0.5f}, {0.25f, 1}};
  m.tangents = {{1, 0, 0, 1}, {0, 1, 0, -1}, {0, 0, 1, 1}};
  m.triangles = {0, 1, 2};
  return m;
}
}  // namespace

TEST(MeshSerializer, TriangleWithoutTangentsIsNinetyBytesInTheTableLayout) {
  Mesh m = Triangle();
  std::vector<uint8_t> b = MeshSerializer::WriteMesh(&m, false);
  // 5 + 24 + 3 * 6 + 3 * 3 + 16 + 3 * 4 + 6 = 90.
  ASSERT_EQ(b.size(), 90u);
  EXPECT_EQ(U16At(b, 0), 3);
  EXPECT_EQ(U16At(b, 2), 1);
  // The format byte adds up flags: 1 for positions, 2 for normals, 4 for tangents, 8 for uvs. Here
  // 1 + 2 + 8 = 11.
  EXPECT_EQ(b[4], 11);
  // Position bounds: min/max per axis, widened to 0.0005 around the first position (the origin).
  const float bounds[6] = {-0.0005f, 2, -0.0005f, 4, -1, 1};
  // Minimum and maximum alternate axis by axis, rather than three minima followed by three maxima.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(F32At(b, 5 + 4 * k), bounds[k]) << k;
  // Vertex 1 = (2, 0, 1): x at the top of its axis, y just above the bottom, z at the top.
  EXPECT_EQ(U16At(b, 29 + 6), 65535);
  EXPECT_EQ(U16At(b, 29 + 8), 8);  // floor(0.0005 / 4.0005 * 65535)
  EXPECT_EQ(U16At(b, 29 + 10), 65535);
  // Normals at 47: (0, 0, 1) -> 128 128 255, (0, 0, -1) -> 128 128 1.
  const uint8_t normals[6] = {128, 128, 255, 128, 128, 1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b[47 + k], normals[k]) << k;
  // Texture bounds at 56 widen by 0.001 around the first uv (0, 0).
  EXPECT_FLOAT_EQ(F32At(b, 56), -0.001f);
  EXPECT_FLOAT_EQ(F32At(b, 60), 1.0f);
  EXPECT_FLOAT_EQ(F32At(b, 64), -0.001f);
  EXPECT_FLOAT_EQ(F32At(b, 68), 1.0f);
  // Triangles at the end.
  EXPECT_EQ(U16At(b, 84), 0);
  EXPECT_EQ(U16At(b, 86), 1);
  EXPECT_EQ(U16At(b, 88), 2);
}

// With tangents the block of four bytes per vertex sits between the normals and the texture
// bounds; a writer and reader that agree on another order would still round-trip.
TEST(MeshSerializer, TangentsFollowTheNormalsAndPrecedeTheTextureBlock) {
  Mesh m = Triangle();
  std::vector<uint8_t> b = MeshSerializer::WriteMesh(&m, true);
  ASSERT_EQ(b.size(), 90u + 12);
  EXPECT_EQ(b[4], 15);
  const uint8_t normals[3] = {128, 128, 255};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b[47 + k], normals[k]) << k;
  // A component c is stored as 127 * c + 128, so 1 gives 255, 0 gives 128 and -1 gives 1. The
  // fourth component is coded alike, hence the 1 that ends the second tangent.
  const uint8_t tangents[12] = {255, 128, 128, 255, 128, 255, 128, 1, 128, 128, 255, 255};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(b[56 + k], tangents[k]) << k;
  EXPECT_FLOAT_EQ(F32At(b, 68), -0.001f);
  EXPECT_FLOAT_EQ(F32At(b, 72), 1.0f);
  EXPECT_EQ(U16At(b, 84 + 4), 65535);  // u of vertex 1 = 1, the top of its bounds
  EXPECT_EQ(U16At(b, 96 + 2), 1);
  Mesh r = MeshSerializer::ReadMesh(b);
  ASSERT_EQ(r.tangents.size(), 3u);
  EXPECT_TRUE(r.tangents[1] == Vector4(0, 1, 0, -1));
  // The u bounds run from -0.001 to 1, so one code step is 1.001 / 65535, just inside this
  // tolerance.
  EXPECT_NEAR(r.uv[2].x, 0.25f, 1.002f / 65535);
}

TEST(MeshSerializer, RoundTripWithinTheQuantisation) {
  Mesh m = test::MakeIcosphere(2);
  // (z, 0, -x) is perpendicular to the normal (x, y, z), and its components stay within -1 to 1,
  // so none is clamped.
  for (size_t i = 0; i < m.vertices.size(); ++i) m.tangents.push_back({m.normals[i].z, 0, -m.normals[i].x, -1});
  for (bool tangents : {false, true}) {
    std::vector<uint8_t> b = MeshSerializer::WriteMesh(&m, tangents);
    EXPECT_EQ(b[4], tangents ? 15 : 11);
    Mesh r = MeshSerializer::ReadMesh(b);
    ASSERT_EQ(r.vertices.size(), m.vertices.size());
    ASSERT_EQ(r.normals.size(), m.normals.size());
    ASSERT_EQ(r.uv.size(), m.uv.size());
    EXPECT_EQ(r.tangents.size(), tangents ? m.tangents.size() : 0u);
    EXPECT_EQ(r.triangles, m.triangles);
    // One code step per kind of data: the unit sphere spans 2 on each axis, uvs about 1, and a
    // byte has 127 codes per unit. The factor 1.01 below leaves room for the widened bounds and
    // float rounding.
    const float posStep = 2.0f / 65535, uvStep = 1.002f / 65535, byteStep = 1.0f / 127;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.vertices[i][k], m.vertices[i][k], posStep * 1.01f);
        EXPECT_NEAR(r.normals[i][k], m.normals[i][k], byteStep);
      }
      EXPECT_NEAR(r.uv[i].x, m.uv[i].x, uvStep * 1.01f);
      EXPECT_NEAR(r.uv[i].y, m.uv[i].y, uvStep * 1.01f);
      if (tangents) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(r.tangents[i][k], m.tangents[i][k], byteStep);
      }
    }
    // Bounds are set so the mesh can be cut at once.
    EXPECT_NEAR(r.bounds.extents.x, 1.0f, 1e-3f);
  }
}

TEST(MeshSerializer, ExactCodesForUnitComponentsAndCoincidentPositions) {
  Mesh m;
  m.vertices.assign(4, Vector3(3.5f, -2, 7));
  m.normals = {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {2, -3, 0}};  // out of range clamps
  std::vector<uint8_t> b = MeshSerializer::WriteMesh(&m, true);
  // Tangents were asked for but the mesh has none, so their flag stays clear: 1 + 2 = 3.
  EXPECT_EQ(b[4], 3);
  // Bounds of width 0.001 centred on the point.
  for (int k = 0; k < 3; ++k) {
    float lo = F32At(b, 5 + 8 * k), hi = F32At(b, 9 + 8 * k);
    EXPECT_NEAR(hi - lo, 0.001f, 1e-6f);
    EXPECT_NEAR((hi + lo) / 2, m.vertices[0][k], 1e-6f);
  }
  size_t normals = 5 + 24 + 6 * 4;
  // In the last normal, 2 would code as 382 and -3 as -253, so they clamp to 255 and 0. Code 0 is
  // reached only by clamping, as -1 gives 1.
  const uint8_t codes[12] = {128, 128, 255, 1, 128, 128, 128, 255, 128, 255, 0, 128};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(b[normals + k], codes[k]) << k;

  Mesh r = MeshSerializer::ReadMesh(b);
  for (const Vector3& v : r.vertices)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], m.vertices[0][k], 0.001f / 65535 + 1e-6f);
  EXPECT_TRUE(Vector3::Exactly(r.normals[0], Vector3(0, 0, 1)));
  EXPECT_TRUE(Vector3::Exactly(r.normals[1], Vector3(-1, 0, 0)));
  EXPECT_TRUE(r.uv.empty() && r.tangents.empty() && r.triangles.empty());
}

TEST(MeshSerializer, EmptyMeshIsFiveBytes) {
  Mesh empty;
  std::vector<uint8_t> b = MeshSerializer::WriteMesh(&empty, true);
  // Without vertices even the position bounds are left out, yet the positions flag is still set,
  // because the reader refuses format 0.
  EXPECT_EQ(b, (std::vector<uint8_t>{0, 0, 0, 0, 1}));
  Mesh r = MeshSerializer::ReadMesh(b);
  EXPECT_TRUE(r.vertices.empty() && r.normals.empty() && r.triangles.empty());
}

TEST(MeshSerializer, ReadRefusesBadHeaders) {
  // Counts are little-endian, so 0x01, 0xFA is 0xFA01 = 64001, one over the limit. Format 2 has
  // normals without positions, and 16 lies beyond the four known flags.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;
  } cases[] = {
      {"empty", {}, "Invalid mesh file!"},
      {"four bytes", {0, 0, 0, 0}, "Invalid mesh file!"},
      {"64001 vertices", {0x01, 0xFA, 0, 0, 1}, "Invalid vertex count in the mesh data!"},
      {"vertices checked first", {0x01, 0xFA, 0x01, 0xFA, 0}, "Invalid vertex count in the mesh data!"},
      {"64001 triangles", {0, 0, 0x01, 0xFA, 1}, "Invalid triangle count in the mesh data!"},
      {"format 0", {0, 0, 0, 0, 0}, "Invalid vertex format in the mesh data!"},
      {"format 16", {0, 0, 0, 0, 16}, "Invalid vertex format in the mesh data!"},
      {"format 2", {0, 0, 0, 0, 2}, "Invalid vertex format in the mesh data!"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { MeshSerializer::ReadMesh(c.bytes); }), c.error) << c.name;
  // 64000 of each is allowed by the header (and then the data runs out).
  std::vector<uint8_t> limit = {0x00, 0xFA, 0x00, 0xFA, 1};
  EXPECT_NE(ErrorOf([&] { MeshSerializer::ReadMesh(limit); }).find("end of mesh data"), std::string::npos);
}

TEST(MeshSerializer, EveryTruncationIsRefused) {
  Mesh m = test::MakeCube();
  m.tangents.assign(m.vertices.size(), Vector4(1, 0, 0, 1));
  std::vector<uint8_t> full = MeshSerializer::WriteMesh(&m, true);
  // All four flags must be set, or the cuts below would not fall in every kind of block.
  ASSERT_EQ(full[4], 15);
  for (size_t len = 0; len < full.size(); ++len) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
    std::string e = ErrorOf([&] { MeshSerializer::ReadMesh(cut); });
    if (len <= 4)
      EXPECT_EQ(e, "Invalid mesh file!") << len;
    else
      EXPECT_NE(e.find("Unexpected end of mesh data"), std::string::npos) << len << ": " << e;
  }
  // The uncut bytes must still read, which shows that the refusals above came from the missing
  // tail.
  EXPECT_EQ(MeshSerializer::ReadMesh(full).triangles, m.triangles);
}

TEST(MeshSerializer, ReadRefusesIndicesPastTheVertices) {
  Mesh m = Triangle();
  std::vector<uint8_t> b = MeshSerializer::WriteMesh(&m, false);
  // Only the low byte of the index changes; the high byte at 89 is already 0, so the value read is
  // exactly 3.
  b[88] = 3;  // third index -> vertex 3 of 3
  std::string e = ErrorOf([&] { MeshSerializer::ReadMesh(b); });
  EXPECT_NE(e.find("Invalid triangle index 3"), std::string::npos) << e;
}

TEST(MeshSerializer, WriteRefusesWhatTheFormatCannotHold) {
  EXPECT_EQ(ErrorOf([] { MeshSerializer::WriteMesh(nullptr, true); }), "No mesh given!");

  Mesh big;
  big.vertices.assign(64001, Vector3());
  EXPECT_NE(ErrorOf([&] { MeshSerializer::WriteMesh(&big, false); }).find("64001 vertices"), std::string::npos);
  big.vertices.resize(64000);
  EXPECT_EQ(MeshSerializer::WriteMesh(&big, false).size(), 5u + 24 + 6 * 64000);
  big.vertices.resize(3);
  // Every index is 0 and therefore valid, which leaves the triangle count as the only ground for
  // refusal.
  big.triangles.assign(3 * 64001, 0);
  EXPECT_NE(ErrorOf([&] { MeshSerializer::WriteMesh(&big, false); }).find("64001 triangles"), std::string::npos);

  Mesh odd = Triangle();
  odd.normals.pop_back();
  EXPECT_NE(ErrorOf([&] { MeshSerializer::WriteMesh(&odd, false); }).find("2 normals"), std::string::npos);
  Mesh badIndex = Triangle();
  badIndex.triangles[1] = 5;
  EXPECT_NE(ErrorOf([&] { MeshSerializer::WriteMesh(&badIndex, false); }).find("index 5"), std::string::npos);
  // Tangents that are not written are not checked.
  Mesh fewTangents = Triangle();
  fewTangents.tangents.pop_back();
  EXPECT_EQ(MeshSerializer::WriteMesh(&fewTangents, false).size(), 90u);
}
