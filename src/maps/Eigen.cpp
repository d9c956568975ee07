/*
 * Diagonalises a symmetric matrix by cyclic Jacobi sweeps. Each off-diagonal element above the
 * sweep's threshold is zeroed by a plane rotation, applied to a working copy of the input and to
 * the accumulated eigenvector matrix. Diagonal changes gather in z and are folded into b and d
 * after each sweep. Afterwards the eigenvalues and their vector columns are sorted together in
 * decreasing order, which EigenRatio relies on.
 */
#include "maps/Eigen.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace pixtrel {

namespace {

constexpr int32_t kMaxSweeps = 50;

// Applies the rotation (s, tau) to the pair (g, h) of elements.
void Rotate(double& g, double& h, double s, double tau) {
  const double gOld = g;
  const double hOld = h;
  // Equals g := c g - s h and h := c h + s g, since 1 - s tau = c.
  g = gOld - s * (hOld + gOld * tau);
  h = hOld + s * (gOld - hOld * tau);
}

}  // namespace

int32_t Eigen(const TMatrix& input, TMatrix& vectors, TVector& values) {
  const int32_t n = input.Rows();
  TMatrix a(input);
  // m(i, j) is row i, column j, because ElementAt takes the column first; only the upper triangle
  // is read and rotated.
  auto m = [&a](int32_t i, int32_t j) -> double& { return a.ElementAt(j, i); };
  vectors.SetSize(n, n);
  vectors.Identity();
  auto v = [&vectors](int32_t i, int32_t j) -> double& { return vectors.ElementAt(j, i); };
  std::vector<double> d(static_cast<size_t>(n)), b(d.size()), z(d.size(), 0.0);
  for (int32_t i = 0; i < n; ++i) b[i] = d[i] = m(i, i);
  int32_t rotations = 0;
  for (int32_t sweep = 1; sweep <= kMaxSweeps; ++sweep) {
    double sm = 0;
    for (int32_t i = 0; i < n - 1; ++i)
      for (int32_t j = i + 1; j < n; ++j) sm += std::fabs(m(i, j));
    if (sm == 0) break;
    // The first three sweeps rotate only elements above 0.2 sm / n^2; later sweeps rotate every
    // nonzero element.
    const double threshold = sweep < 4 ? 0.2 * sm / (double(n) * n) : 0.0;
    for (int32_t i = 0; i < n - 1; ++i) {
      for (int32_t j = i + 1; j < n; ++j) {
        const double g = 100 * std::fabs(m(i, j));
        // From the fifth sweep on, an element whose hundredfold leaves both diagonal magnitudes
        // unchanged in double precision is zeroed without a rotation.
        if (sweep > 4 && std::fabs(d[i]) + g == std::fabs(d[i]) && std::fabs(d[j]) + g == std::fabs(d[j])) {
          m(i, j) = 0;
          continue;
        }
        if (std::fabs(m(i, j)) <= threshold) continue;
        double h = d[j] - d[i];
        double t;
        // When h dwarfs the element, t = m(i, j) / h replaces the theta formula, whose theta
        // squared could overflow.
        if (std::fabs(h) + g == std::fabs(h)) {
          t = m(i, j) / h;
        } else {
          const double theta = 0.5 * h / m(i, j);
          t = 1 / (std::fabs(theta) + std::sqrt(1 + theta * theta));
          if (theta < 0) t = -t;
        }
        const double c = 1 / std::sqrt(1 + t * t);
        const double s = t * c;
        const double tau = s / (1 + c);
        h = t * m(i, j);
        z[i] -= h;
        z[j] += h;
        d[i] -= h;
        d[j] += h;
        m(i, j) = 0;
        for (int32_t k = 0; k < i; ++k) Rotate(m(k, i), m(k, j), s, tau);
        for (int32_t k = i + 1; k < j; ++k) Rotate(m(i, k), m(k, j), s, tau);
        for (int32_t k = j + 1; k < n; ++k) Rotate(m(i, k), m(j, k), s, tau);
        for (int32_t k = 0; k < n; ++k) Rotate(v(k, i), v(k, j), s, tau);
        ++rotations;
      }
    }
    for (int32_t i = 0; i < n; ++i) {
      b[i] += z[i];
      d[i] = b[i];
      z[i] = 0;
    }
  }
  // Selection sort, decreasing; ">=" takes the last of equal values.
  for (int32_t i = 0; i < n - 1; ++i) {
    int32_t largest = i;
    for (int32_t j = i + 1; j < n; ++j)
      if (d[j] >= d[largest]) largest = j;
    if (largest == i) continue;
    std::swap(d[i], d[largest]);
    for (int32_t k = 0; k < n; ++k) std::swap(v(k, i), v(k, largest));
  }
  values.TMatrix::SetSize(n, 1);
  for (int32_t i = 0; i < n; ++i) values.Set(i + 1, d[i]);
  return rotations;
}

double EigenRatio(const TMatrix& a) {
  TMatrix vectors;
  TVector values;
  Eigen(a, vectors, values);
  if (values.Rows() == 0) return std::numeric_limits<double>::quiet_NaN();
  // Values are 1-based and decreasing, so entry Rows is the smallest and entry 1 the largest.
  const double smallest = values.Get(values.Rows());
  if (smallest == 0) return std::numeric_limits<double>::infinity();
  return values.Get(1) / smallest;
}

}  // namespace pixtrel
