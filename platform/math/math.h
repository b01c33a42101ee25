// Engine math: vectors, colours, quaternions, matrices, planes, rays and bounds.
//
// Conventions the whole game relies on:
// - Left-handed frame, x right, y up, z forward. A positive rotation about an axis turns
//   clockwise when seen looking along that axis.
// - Euler angles (x, y, z) in degrees mean: turn z about z, then x about x, then y about y
//   (q = qy * qx * qz). Read back in [0, 360); at the gimbal lock z is 0.
// - normalize() returns zero below a length of 1e-5; two vectors are "equal" when the
//   squared length of their difference is below 9.99999944e-11.
// - Plane(normal m, point p): n = normalize(m) but d = -(m . p) with the unnormalized m.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace cm {

// Vectors of this length or shorter normalize to zero instead of being divided by a tiny number.
constexpr float kEpsilon = 1e-5f;
constexpr float kPI = 3.14159265358979f;
constexpr float Deg2Rad = kPI / 180.0f;
constexpr float Rad2Deg = 57.29578f;

namespace Scalar {
// NaN fails both comparisons and passes through unchanged. lo is tested first, so it must not
// exceed hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpNoClamp(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. The ends may run downwards: a = 10, b = 0, v =
// 4 gives 0.6.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Returns target itself once it is within reach, so repeated calls settle exactly instead of
// swinging around it. A negative maxDelta moves away.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
/// Relative comparison with a floor for tiny values, as the engine's "approximately".
inline float Approximately(float a, float b) {
  // At a magnitude of 1000 the tolerance is 0.001. Below a magnitude of about 0.95 the fixed floor
  // of roughly 9.5e-7 takes over, so values around zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}
// floor makes negative input wrap upwards: t = -90 with length 360 gives -90 + 360 = 270. Clamp
// catches rounding at the ends, so the result can equal length. length must not be zero.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Signed shortest turn in (-180, 180]. From 350 to 10 the difference -340 wraps to 20; from 10 to
// 350 it is 340, which becomes -20.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// Folds a range of twice the length back on itself: with length 3, t = 4 gives 3 - |4 - 3| = 2,
// and t = 6 is back at 0.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
// A bare cast cuts towards zero; floor first makes -0.5 give -1, not 0.
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
}  // namespace Scalar

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  // No range check: 0 selects x and every other index y.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    float m = magnitude();
    // The length test comes before the division, so a zero vector gives zero rather than NaN.
    return m > kEpsilon ? Vector2(x / m, y / m) : Vector2();
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Scalar::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 b) { x += b.x; y += b.y; return *this; }
  Vector2& operator-=(Vector2 b) { x -= b.x; y -= b.y; return *this; }
  // Equal means closer than about 1e-5. Such equality is not transitive, since a chain of small
  // steps can add up to a real difference, so it does not suit hash or sort keys.
  friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
  friend bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
  // Explicit, so a 2D value never turns into a 3D one unnoticed; z becomes 0.
  explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  // Indexes other than 0 and 1 all select z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  explicit operator Vector2() const { return {x, y}; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Returns a normalized copy; the overload without arguments changes the vector in place.
  static Vector3 Normalize(Vector3 v) {
    float m = v.magnitude();
    return m > kEpsilon ? Vector3(v.x / m, v.y / m, v.z / m) : Vector3();
  }
  Vector3 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // right cross up gives forward. Swapping the arguments flips the sign, and parallel vectors give
  // zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
  // 0). Bounds relies on this to find corners.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  /// Degrees; 0 when either vector is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to) {
    // Multiplying the squared lengths first needs one square root instead of two, and neither
    // input has to be unit length.
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can lift the cosine of parallel vectors just above 1, where acos returns NaN.
    float d = Scalar::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpNoClamp(a, b, Scalar::Clamp01(t)); }
  // t outside [0, 1] continues along the line past a or b.
  static Vector3 LerpNoClamp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d(target.x - cur.x, target.y - cur.y, target.z - cur.z);
    float sq = d.sqrMagnitude();
    // Comparing squares puts off the square root. The zero test also protects the division by
    // dist, and the sign test is needed because squaring would make a negative maxDelta look like
    // a reachable distance.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    float dist = std::sqrt(sq);
    // Steps maxDelta along the unit direction; a negative value therefore moves away from target.
    return {cur.x + d.x / dist * maxDelta, cur.y + d.y / dist * maxDelta, cur.z + d.z / dist * maxDelta};
  }

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 b) { x += b.x; y += b.y; z += b.z; return *this; }
  Vector3& operator-=(Vector3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  /// Approximate equality (the engine's == on vectors).
  friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
  friend bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
  /// Exact component equality, for tests and hashing.
  static bool Exactly(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Indexes other than 0, 1 and 2 all select w. The matrix-vector product fills its result through
  // this operator.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  explicit operator Vector3() const { return {x, y, z}; }
  friend Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  friend Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  friend Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  // Same tolerance as the smaller vectors, with w counted like the other components.
  friend bool operator==(Vector4 a, Vector4 b) {
    Vector4 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.99999944e-11f;
  }
  static Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    t = Scalar::Clamp01(t);
    return a + (b - a) * t;
  }
};

struct Color {
  // Alpha starts at 1, so a default colour is opaque black. Channels are not held to [0, 1], and
  // sums or products may leave that range.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // A warm yellow, equal to FromBytes(255, 235, 4), not full red plus full green.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color Lerp(Color x, Color y, float t) {
    t = Scalar::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  /// From 0-255 channels.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // Channels are not clamped: 255 gives 1 and 300 gives about 1.18.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Alpha is scaled too, so halving a colour also halves its opacity.
  friend Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  // Channel by channel tint: white leaves the other colour unchanged and black with alpha 1 keeps
  // only its alpha.
  friend Color operator*(Color c, Color d) { return {c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}; }
  friend Color operator+(Color c, Color d) { return {c.r + d.r, c.g + d.g, c.b + d.b, c.a + d.a}; }
  // The tolerance is far finer than one byte step: channels 1/255 apart compare as different.
  friend bool operator==(Color c, Color d) {
    return Vector4(c.r, c.g, c.b, c.a) == Vector4(d.r, d.g, d.b, d.a);
  }
  friend bool operator!=(Color c, Color d) { return !(c == d); }
};

// Rotation stored as (axis * sin(half angle), cos(half angle)). The default is the identity, and
// rotating vectors assumes unit length.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // A quaternion with almost no length holds no usable rotation, so it becomes the identity
    // instead of NaN.
    if (m < 1.1920929e-7f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  Quaternion normalized() const { return Normalize(*this); }
  // Dividing the conjugate by the squared length also inverts quaternions that are not unit
  // length. All zeros gives the identity.
  static Quaternion Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  // a * b turns by b first and then by a; the order matters, as rotations do not commute in
  // general.
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2 u x (u x v)
    Vector3 u(q.x, q.y, q.z);
    // t is used twice, so the rotation costs two cross products. For 90 degrees about y, forward
    // gives t = (1.414, 0, 0); adding t * w and u x t to (0, 0, 1) yields (1, 0, 0), which is
    // right.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
  /// Approximate equality: same rotation (q and -q are the same).
  friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f || Dot(a, b) < -0.999999f; }
  friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // An axis too short to normalize has no direction, so no turn is made whatever the angle.
    if (n.sqrMagnitude() == 0) return identity();
    // Quaternions carry half the angle: a 90 degree turn uses 45, so s and w are both 0.707.
    float h = degrees * Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  /// z about z, then x about x, then y about y.
  static Quaternion Euler(float ex, float ey, float ez) {
    Quaternion qx = AngleAxis(ex, Vector3::right());
    Quaternion qy = AngleAxis(ey, Vector3::up());
    Quaternion qz = AngleAxis(ez, Vector3::forward());
    // The rightmost factor acts first. eulerAngles() takes the rotation apart in this same order,
    // so both must change together.
    return qy * qx * qz;
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  /// Euler angles in [0, 360); z = 0 at the gimbal lock.
  Vector3 eulerAngles() const;

  static float Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, which keeps the result within 0 to 180.
    // The cap at 1 protects acos from rounding.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees read as exactly 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
  }
  /// Forward along `forward`, up as close to `up` as the forward allows.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  /// The shortest rotation taking direction `from` to direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// Component-wise interpolation along the shorter way, factor clamped to [0, 1], normalized.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpNoClamp(a, b, Scalar::Clamp01(t)); }
  // t is used as given, so values outside [0, 1] extrapolate; the result is still normalized.
  static Quaternion LerpNoClamp(Quaternion a, Quaternion b, float t);
  // t is clamped. Turns at an even rate over t, where Lerp runs a little faster in the middle of a
  // wide turn.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
};

/// Column-major 4x4 matrix; m[col][row] storage, accessed as (row, col).
struct Matrix4x4 {
  // Starts as the identity. Translate, Scale and Ortho depend on this, as they write only the
  // entries that differ from it.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Columns are contiguous: (0, 3) is m[12], so a translation occupies m[12] to m[14]. Indexes are
  // not checked.
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  static Matrix4x4 identity() { return {}; }
  // For builders that fill in few entries or every entry, where the identity's ones would be left
  // behind or serve no purpose.
  static Matrix4x4 Zero() {
    Matrix4x4 r;
    for (float& f : r.m) f = 0;
    return r;
  }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Scales first, then rotates, then translates: the same as Translate(t) * Rotate(q) * Scale(s).
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
  /// Left-handed view space looking down +z; clip space z in [-1, 1].
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  // Maps the box to [-1, 1] on each axis, with zNear at -1, and leaves w at 1, so size does not
  // depend on depth.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Returns the zero matrix when there is no inverse, so a caller that must tell has to look for
  // that.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
  Vector3 MultiplyPoint(Vector3 p) const;  ///< with perspective divide
  // For matrices with bottom row (0, 0, 0, 1); use MultiplyPoint for projections.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // For directions and offsets: translation is ignored and length follows the scale. Under uneven
  // scale surface normals need the inverse transpose instead.
  Vector3 MultiplyVector(Vector3 v) const;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  ///< unit length
  Ray() = default;
  // Normalizing makes distances along the ray true lengths. A zero d stays zero, and so does the
  // direction of a default Ray, so GetPoint then returns the origin for every distance.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Points p with normal . p + distance = 0 lie on the plane; distance is therefore the signed
// distance of the world origin from it when normal is unit length.
struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;
  Plane() = default;
  /// n = normalize(m), d = -(m . p) with the unnormalized m.
  Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(inNormal, inPoint)) {}
  // d is stored as given and not rescaled when inNormal is not unit length.
  Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
  Plane(Vector3 a, Vector3 b, Vector3 c) {
    // The order of the points picks the side: (0, 0, 0), (0, 0, 1), (1, 0, 0) gives up, and
    // swapping the last two gives down. Points on one line give a zero normal.
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
  }
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  /// Positive side: signed distance >= 0.
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) >= 0.0f; }
  // Same points, opposite front: both parts must change sign together or the plane would move.
  Plane flipped() const { return Plane(-normal, -distance); }
  /// True only when the ray meets the plane at a distance enter > 0.
  bool Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    // Minus the origin's signed distance from the plane.
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    // A ray this close to parallel would divide by almost zero; it counts as a miss even when it
    // lies in the plane.
    if (std::fabs(vdot) < 1e-6f) {
      enter = 0;
      return false;
    }
    // From (0, 5, 0) straight down to the ground plane: vdot = -1, ndot = -5, enter = 5. Hits
    // count from either side of the plane.
    enter = ndot / vdot;
    // On a miss behind the origin enter keeps the negative distance, so false does not mean enter
    // is 0.
    return enter > 0.0f;
  }
};

// The default is a single point at the world origin. Growing it with Encapsulate therefore keeps
// the origin inside; start from a first point instead when that is unwanted.
struct Bounds {
  Vector3 center;
  Vector3 extents;  ///< half the size
  Bounds() = default;
  // Takes the full size and stores half: size (2, 4, 6) gives extents (1, 2, 3).
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // mn must not exceed mx on any axis; otherwise extents turn negative and Contains is false for
  // every point.
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  // Adding two opposite corners covers the whole box, since the sides are parallel to the axes.
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  bool Contains(Vector3 p) const {
    Vector3 a = min(), b = max();
    // Faces count as inside, so a box of size zero still contains its own centre.
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The lower edges are inside and the upper edges outside, so two rects sharing an edge do not
  // both claim a point on it. A width or height of zero contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Numbers use the stream's own precision, six significant digits by default, so values that differ
// slightly can print alike.
inline std::ostream& operator<<(std::ostream& o, Vector2 v) { return o << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& o, Vector3 v) { return o << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline std::ostream& operator<<(std::ostream& o, Quaternion q) {
  return o << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& o, Color c) {
  return o << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace cm
