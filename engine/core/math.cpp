/*
 * Builds an affine matrix from a position, Euler angles in degrees and a scale, and inverts such a
 * matrix, which GameObject::setPosition needs to bring a world position into its parent's space.
 */
#include "engine/core/math.h"

namespace eng {

namespace {

// Most objects are not turned about some axis: sin(+-0) = +-0 and cos(+-0) = 1 exactly, without the calls.
void sinCosDeg(float deg, float& s, float& c) {
  const float a = deg * kDegToRad;
  if (a == 0) {
    s = a;
    c = 1;
    return;
  }
  s = std::sin(a);
  c = std::cos(a);
}

}  // namespace

Mat4 Mat4::trs(Vec3 t, Vec3 e, Vec3 s) {
  float cx, sx, cy, sy, cz, sz;
  sinCosDeg(e.x, sx, cx);
  sinCosDeg(e.y, sy, cy);
  sinCosDeg(e.z, sz, cz);
  // R = Ry * Rx * Rz
  float r[3][3];
  // A turn of 90 about z alone has cx = cy = 1 and sx = sy = 0, so r[1][0] = sz = 1: the x axis
  // lands on y.
  r[0][0] = cy * cz + sy * sx * sz;
  r[0][1] = -cy * sz + sy * sx * cz;
  r[0][2] = sy * cx;
  r[1][0] = cx * sz;
  r[1][1] = cx * cz;
  r[1][2] = -sx;
  r[2][0] = -sy * cz + cy * sx * sz;
  r[2][1] = sy * sz + cy * sx * cz;
  r[2][2] = cy * cx;
  Mat4 m;
  const float sc[3] = {s.x, s.y, s.z};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.at(row, col) = r[row][col] * sc[col];
  m.at(0, 3) = t.x;
  m.at(1, 3) = t.y;
  m.at(2, 3) = t.z;
  return m;
}

Mat4 Mat4::inverseAffine() const {
  // Invert the 3x3 part by cofactors, then the translation.
  const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  // A flattened matrix, say with one scale of 0, has no inverse; the result is then the identity,
  // without the translation.
  if (std::fabs(det) < 1e-20f) return r;
  const float inv = 1.f / det;
  r.at(0, 0) = A * inv;
  r.at(1, 0) = B * inv;
  r.at(2, 0) = C * inv;
  r.at(0, 1) = -(b * i - c * h) * inv;
  r.at(1, 1) = (a * i - c * g) * inv;
  r.at(2, 1) = -(a * h - b * g) * inv;
  r.at(0, 2) = (b * f - c * e) * inv;
  r.at(1, 2) = -(a * f - c * d) * inv;
  r.at(2, 2) = (a * e - b * d) * inv;
  const Vec3 t = translation();
  // p = M * x + t gives x = M^-1 * p - M^-1 * t, so the new translation is the old one through the
  // inverted 3x3, negated.
  const Vec3 it = r.transformVector(t);
  r.at(0, 3) = -it.x;
  r.at(1, 3) = -it.y;
  r.at(2, 3) = -it.z;
  return r;
}

}  // namespace eng
