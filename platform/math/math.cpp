/*
 * Converts rotations between direction pairs, Euler angles, quaternions and matrices, and builds,
 * multiplies and inverts 4x4 matrices. LookRotation builds three perpendicular axes and hands them
 * to FromBasis, and falls back to FromToRotation when the axes cannot be formed. Slerp hands close
 * rotations to LerpNoClamp, and TRS starts from Rotate. Matrices act on column vectors, so
 * translation sits in column 3 and the right-hand factor of a product is applied first. Degenerate
 * input gets a fixed answer: identity for rotations without a direction, the zero matrix for a
 * singular inverse.
 */
#include "platform/math/math.h"

namespace cm {

namespace {
// The axes must be unit length, mutually perpendicular and satisfy x cross y = z. Each branch
// solves first for a component that is large, so the divisor s, four times that component, stays
// away from zero.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
  // Columns x, y, z of a rotation matrix.
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float tr = m00 + m11 + m22;
  Quaternion q;
  if (tr > 0.0f) {
    // For the identity tr is 3, so s = 4 and w = 1.
    float s = std::sqrt(tr + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    // A half turn about y has m11 = 1 and m00 = m22 = -1, so s = 4 and q = (0, 1, 0, 0).
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

float Wrap360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 below.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 after the addition and must read as 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = Normalize(*this);
  // Rotation matrix elements needed for R = Ry * Rx * Rz.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // -m12 is the sine of the x angle. Rounding can push it just past 1, where asin would give NaN.
  float sx = Scalar::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  // The limit is reached at about 89.74 degrees of x. Beyond it the four elements used by atan2
  // all shrink towards zero, because each carries the cosine of x.
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same axis; put it all in y.
    ex = sx > 0 ? kPI * 0.5f : -kPI * 0.5f;
    // With z taken as 0, the first column of Ry * Rx is (cos y, 0, -sin y), which gives y
    // directly.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  // asin covers -90 to 90, so x reads back in 0 to 90 or 270 to 360; a pitch of -30 returns 330.
  return {Wrap360(ex * Rad2Deg), Wrap360(ey * Rad2Deg), Wrap360(ez * Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.normalized();
  if (z.sqrMagnitude() == 0.0f) return identity();
  Vector3 x = Vector3::Cross(up, z);
  // An up that is zero or runs along z leaves no side axis to build from, so only the forward
  // direction is honoured.
  if (x.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), z);
  x = x.normalized();
  // z and x are already unit length and perpendicular, so y needs no normalizing. It is the given
  // up tilted to be square to forward.
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // Opposite directions have a zero cross product, so any axis perpendicular to a serves for the
  // half turn.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // When a itself lies along x, the first cross product vanishes and up supplies the axis.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  // s is twice the cosine of the half angle. For directions 90 degrees apart d = 0, s = 1.414 and
  // w = 0.707.
  float s = std::sqrt((1.0f + d) * 2.0f);
  Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::LerpNoClamp(Quaternion a, Quaternion b, float t) {
  // q and -q are the same rotation; flipping b keeps the blend on the shorter way.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Scalar::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close rotations make sin(th) tiny and the division below inaccurate, while a straight blend is
  // nearly identical there.
  if (d > 0.9995f) return LerpNoClamp(a, b, t);
  float th = std::acos(d);
  float s = std::sin(th);
  // The weights give constant turning speed. With th = 60 degrees and t = 0.5 both are 0.577.
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The element formulas below hold only for a unit quaternion.
  q = Quaternion::Normalize(q);
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r(0, 0) = 1 - 2 * (yy + zz); r(0, 1) = 2 * (xy - wz);     r(0, 2) = 2 * (xz + wy);
  r(1, 0) = 2 * (xy + wz);     r(1, 1) = 1 - 2 * (xx + zz); r(1, 2) = 2 * (yz - wx);
  r(2, 0) = 2 * (xz - wy);     r(2, 1) = 2 * (yz + wx);     r(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    // Scaling columns equals Rotate * Scale, so a point is scaled along its own axes before it is
    // turned. Scaling rows would stretch it after the turn.
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float n, float f) {
  Matrix4x4 r = Zero();
  float c = 1.0f / std::tan(fovDeg * Deg2Rad * 0.5f);
  r(0, 0) = c / aspect;
  r(1, 1) = c;
  // Together with w = z, this maps n to -1 and f to 1. For n = 1, f = 3 the terms are 2 and -3: z
  // = 1 gives -1 / 1, z = 3 gives 3 / 3. n and f must differ.
  r(2, 2) = (f + n) / (f - n);
  r(2, 3) = -2.0f * f * n / (f - n);
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (rt - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = 2.0f / (f - n);
  // With l = 0 and rt = 4 the scale is 0.5 and the offset -1, so x = 4 lands on 1. Opposite sides
  // must differ.
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r = Matrix4x4::Zero();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a(i, k) * b(k, j);
      r(i, j) = s;
    }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  Vector4 r;
  for (int i = 0; i < 4; ++i) r[i] = a(i, 0) * v.x + a(i, 1) * v.y + a(i, 2) * v.z + a(i, 3) * v.w;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = (*this) * Vector4(p, 1.0f);
  // A w of zero has no finite point; the result is then the zero vector.
  float w = r.w != 0.0f ? 1.0f / r.w : 0.0f;
  return {r.x * w, r.y * w, r.z * w};
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is (0, 0, 0,
// 1), as in TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so directions turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r(i, j) = (*this)(j, i);
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion; a singular matrix gives the zero matrix.
  const float* a = m;
  float inv[16];
  // inv collects the adjugate in the same column-major layout as m; dividing by the determinant
  // comes last.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first column, reusing four cofactors already computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r = Zero();
  // Only an exact zero counts as singular; a nearly singular matrix yields very large entries.
  if (det == 0.0f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace cm
