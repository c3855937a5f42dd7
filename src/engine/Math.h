// Vectors and the affine transform math of scene objects (Euler angles in degrees, applied Z, then X, then Y).
#pragma once

#include <cmath>

namespace engine {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vector3, Vector3) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Rotation and scale in the 3x3 part, translation in the last column: world = m * local + t.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 t;

  static Affine Compose(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
  Affine operator*(const Affine& other) const;
  Vector3 Apply(Vector3 p) const;
  Vector3 ApplyVector(Vector3 v) const;  // no translation
  // The inverse; a singular matrix (zero scale) inverts to the identity rotation with the translation undone.
  Affine Inverse() const;
  // Length of each column: the scale when there is no skew.
  Vector3 ColumnScale() const;
};

inline bool NearlyEqual(float a, float b, float epsilon = 1e-4f) {
  return std::fabs(a - b) <= epsilon;
}
inline bool NearlyEqual(Vector3 a, Vector3 b, float epsilon = 1e-4f) {
  return NearlyEqual(a.x, b.x, epsilon) && NearlyEqual(a.y, b.y, epsilon) && NearlyEqual(a.z, b.z, epsilon);
}

}  // namespace engine
