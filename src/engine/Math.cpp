// Affine transform composition and inversion.
#include "engine/Math.h"

namespace engine {
namespace {
// Builds, chains, inverts and applies transforms held as a 3x3 matrix m and a translation t, with
// a point p mapped to m * p + t. Compose makes one from position, Euler degrees and scale, and
// ColumnScale reads the scale back from the columns of m. Nothing here keeps state between calls.
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

// `out` must not be `a` or `b`: entries are written while both inputs are still being read.
void Multiply(const float a[3][3], const float b[3][3], float out[3][3]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
}
}  // namespace

Affine Affine::Compose(Vector3 position, Vector3 euler, Vector3 scale) {
  float cx = std::cos(euler.x * kDegrees), sx = std::sin(euler.x * kDegrees);
  float cy = std::cos(euler.y * kDegrees), sy = std::sin(euler.y * kDegrees);
  float cz = std::cos(euler.z * kDegrees), sz = std::sin(euler.z * kDegrees);
  const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
  const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
  float yx[3][3], rotation[3][3];
  Multiply(ry, rx, yx);
  Multiply(yx, rz, rotation);  // Z first, then X, then Y
  Affine result;
  const float s[3] = {scale.x, scale.y, scale.z};
  // Scaling columns, not rows, applies the scale along the local axes, before the rotation.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) result.m[r][c] = rotation[r][c] * s[c];
  result.t = position;
  return result;
}

// The right operand acts first, so parent * child maps child space through the parent.
Affine Affine::operator*(const Affine& other) const {
  Affine result;
  Multiply(m, other.m, result.m);
  result.t = Apply(other.t);
  return result;
}

Vector3 Affine::Apply(Vector3 p) const {
  return ApplyVector(p) + t;
}

Vector3 Affine::ApplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Affine Affine::Inverse() const {
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Affine result;
  // For a near-zero determinant, such as 1.25e-13 from a uniform scale of 0.00005, the division is
  // skipped and m stays as default-constructed.
  if (std::fabs(det) > 1e-12f) {
    const float inv = 1.0f / det;
    result.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    result.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    result.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    result.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    result.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    result.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    result.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    result.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    result.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
  }
  // Solving p = m * q + t for q gives -(inverse m * t), so this needs the finished result.m. Scale
  // 2 with t.x = 4 gives t.x = -2.
  result.t = result.ApplyVector(t) * -1.0f;
  return result;
}

// Column lengths carry no sign: a scale of -2 comes back as 2.
Vector3 Affine::ColumnScale() const {
  auto column = [this](int c) { return std::sqrt(m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c]); };
  return {column(0), column(1), column(2)};
}

}  // namespace engine
