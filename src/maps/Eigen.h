#pragma once
// Eigen-decomposition of symmetric matrices by the cyclic Jacobi method.
#include <cstdint>

#include "maps/Matrix.h"

namespace pixtrel {

// Vectors := the unit eigenvectors as columns, Values := the eigenvalues in decreasing order
// (equal values: the last one found first). Returns the number of rotations performed.
int32_t Eigen(const TMatrix& a, TMatrix& vectors, TVector& values);
// Largest eigenvalue divided by the smallest; +infinity when the smallest is zero.
double EigenRatio(const TMatrix& a);

}  // namespace pixtrel
