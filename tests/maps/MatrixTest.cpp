/*
 * Checks the 1-based, row-major matrix type, LU-based solving and inversion, the symmetric eigen
 * solver and the correlation filter with reflected borders. Small hand-picked matrices pin down
 * exact results and error messages. Seeded random matrices up to size 12 then check algebraic
 * identities: residuals, A times its inverse, A v = λ v and orthonormal eigenvectors. Correlation
 * is compared byte for byte with LiteralCorrelation, a direct sum over every kernel tap, on one
 * and two threads, so any change in border handling or rounding shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/Eigen.h"
#include "maps/IntVector.h"
#include "maps/LinearSolve.h"
#include "maps/MapCorrelation.h"
#include "maps/MapTestSupport.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

// Copies values in storage order, which is row-major: MatrixOf(2, 2, {1, 2, 0, 0}) has the row 1 2
// on top and a row of zeros below. Values must hold at least rows x cols entries.
TMatrix MatrixOf(int32_t rows, int32_t cols, const std::vector<double>& values) {
  TMatrix m(rows, cols);
  for (int32_t i = 0; i < m.Count(); ++i) m.Elements()[i] = values[static_cast<size_t>(i)];
  return m;
}

// The generator is seeded, so each seed yields the same matrix on every run; entries are uniform
// in [-1, 1).
TMatrix RandomMatrix(int32_t rows, int32_t cols, uint32_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  TMatrix m(rows, cols);
  for (int32_t i = 0; i < m.Count(); ++i) m.Elements()[i] = value(random);
  return m;
}

TEST(Matrix, LayoutAndShapeOperations) {
  TMatrix m(2, 3);
  EXPECT_EQ(m.Width(), 3);
  EXPECT_EQ(m.Height(), 2);
  for (int32_t i = 0; i < 6; ++i) m.Elements()[i] = i;
  // Get takes (row, column) counted from 1; with 3 columns, Get(2, 1) is element (2 - 1) x 3 + 0 =
  // 3.
  EXPECT_EQ(m.Get(2, 1), 3.0);  // element number 3

  TVector v;
  // Assigning a 1 x 4 row to a vector yields a 4 x 1 column, so Get(3) is the third value.
  v.Assign(MatrixOf(1, 4, {1, 2, 3, 4}));
  EXPECT_EQ(v.Rows(), 4);
  EXPECT_EQ(v.Cols(), 1);
  EXPECT_EQ(v.Get(3), 3.0);

  TMatrix row = MatrixOf(1, 4, {1, 2, 3, 4});
  // On the single row the entries end up in reverse order: 1 2 3 4 becomes 4 3 2 1.
  row.MirrorRows();
  EXPECT_EQ(row.Get(1, 1), 4.0);
  EXPECT_EQ(row.Get(1, 4), 1.0);
  // The 2 x 3 rows 0 1 2 / 3 4 5 become the 3 x 2 rows 0 3 / 1 4 / 2 5, so Get(1, 2) is 3.
  m.Transpose();
  EXPECT_EQ(m.Rows(), 3);
  EXPECT_EQ(m.Get(1, 2), 3.0);
  // The result is rows 2 and 3 of column 1, holding 1 and 2: a range reaching past the last of the
  // 3 rows ends at that row.
  auto sub = m.SubMatrix(2, 9, 1, 1);
  EXPECT_EQ(sub->Rows(), 2);
  EXPECT_EQ(sub->Get(2, 1), 2.0);

  TIntVector pivots(3);
  for (int32_t i = 1; i <= 3; ++i) pivots.Set(i, 10 * i);
  TMatrix column;
  // Integer entries become a 3 x 1 column of doubles at the same 1-based positions.
  column.Assign(pivots);
  EXPECT_EQ(column.Rows(), 3);
  EXPECT_EQ(column.Cols(), 1);
  EXPECT_EQ(column.Get(3, 1), 30.0);
}

TEST(LinearSolve, SingularMessages) {
  TMatrix lu;
  TPivotList pivots;
  EXPECT_EQ(MessageOf<ESingularMatrix>([&] {
              // The second row is all zeros, which has its own message.
              LUDecompose(MatrixOf(2, 2, {1, 2, 0, 0}), lu, pivots);
            }),
            "LUDecomp: Singular matrix in LUDecomp, found row of zeros");
  EXPECT_EQ(MessageOf<ESingularMatrix>([&] {
              // Row 2 is twice row 1, so no input row is zero but elimination reaches a zero
              // pivot.
              LUDecompose(MatrixOf(2, 2, {1, 2, 2, 4}), lu, pivots);
            }),
            "LUDecomp: Singular Matrix, pivot value is zero");
}

TEST(LinearSolve, SolvesAndInverts) {
  TMatrix diagonal = MatrixOf(2, 2, {2, 0, 0, 4});
  TMatrix result;
  // With true the first argument is replaced by its inverse, as the next checks show; result is
  // the solution, 0.5 x 1 and 0.25 x 1.
  SolveLinear(diagonal, MatrixOf(2, 1, {1, 1}), result, true);
  EXPECT_EQ(diagonal.Get(1, 1), 0.5);
  EXPECT_EQ(diagonal.Get(2, 2), 0.25);
  EXPECT_EQ(result.Get(2, 1), 0.25);

  for (const int32_t n : {1, 3, 8, 12}) {
    const TMatrix a = RandomMatrix(n, n, 40 + n);
    const TMatrix b = RandomMatrix(n, 1, 90 + n);
    // inverse starts as a copy of a because the call overwrites it, so a stays intact for the
    // checks below.
    TMatrix inverse(a), x;
    SolveLinear(inverse, b, x, true);
    for (int32_t r = 1; r <= n; ++r) {
      // Row r of A x - b must vanish; the different seeds keep b unrelated to a.
      double residual = -b.Get(r, 1);
      for (int32_t c = 1; c <= n; ++c) residual += a.Get(r, c) * x.Get(c, 1);
      EXPECT_NEAR(residual, 0.0, 1e-12) << n;
      for (int32_t c = 1; c <= n; ++c) {
        double product = 0;
        // Entry (r, c) of A times its inverse must match the identity.
        for (int32_t k = 1; k <= n; ++k) product += a.Get(r, k) * inverse.Get(k, c);
        EXPECT_NEAR(product, r == c ? 1.0 : 0.0, 1e-11) << n;
      }
    }
  }
}

TEST(Eigen, SymmetricMatricesUpToTwelve) {
  TMatrix vectors;
  TVector values;
  // [[2, 1], [1, 2]] has eigenvalues 3 and 1, returned largest first, with eigenvectors (1, 1) /
  // √2 and (1, -1) / √2. Signs are free, so the first is checked by magnitude and the second by
  // the product of its entries, -0.5 either way.
  Eigen(MatrixOf(2, 2, {2, 1, 1, 2}), vectors, values);
  EXPECT_NEAR(values.Get(1), 3.0, 1e-15);
  EXPECT_NEAR(values.Get(2), 1.0, 1e-15);
  EXPECT_NEAR(std::fabs(vectors.Get(1, 1)), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(vectors.Get(1, 2) * vectors.Get(2, 2), -0.5, 1e-15);

  for (int32_t n = 2; n <= 12; ++n) {
    TMatrix a = RandomMatrix(n, n, n);
    // Copy the upper triangle onto the lower one so the matrix is symmetric.
    for (int32_t r = 1; r <= n; ++r)
      for (int32_t c = 1; c < r; ++c) a.Set(r, c, a.Get(c, r));
    EXPECT_GT(Eigen(a, vectors, values), 0);
    for (int32_t k = 1; k <= n; ++k) {
      if (k > 1) {
        // Eigenvalues must come sorted descending, column k of vectors must belong to value k, and
        // the columns must be orthonormal.
        EXPECT_GE(values.Get(k - 1), values.Get(k));
      }
      for (int32_t r = 1; r <= n; ++r) {
        double av = 0;
        for (int32_t c = 1; c <= n; ++c) av += a.Get(r, c) * vectors.Get(c, k);
        EXPECT_NEAR(av, values.Get(k) * vectors.Get(r, k), 1e-12) << "n=" << n;
      }
      for (int32_t l = 1; l <= n; ++l) {
        double dot = 0;
        for (int32_t r = 1; r <= n; ++r) dot += vectors.Get(r, k) * vectors.Get(r, l);
        EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-13);
      }
    }
  }
}

TEST(Eigen, RatioWithAZeroEigenvalueIsInfinite) {
  // The ratio is largest over smallest eigenvalue here: [[1, 1], [1, 1]] has 2 and 0, giving
  // infinity; [[2, 1], [1, 2]] has 3 and 1, giving 3.
  EXPECT_EQ(EigenRatio(MatrixOf(2, 2, {1, 1, 1, 1})), std::numeric_limits<double>::infinity());
  EXPECT_NEAR(EigenRatio(MatrixOf(2, 2, {2, 1, 1, 2})), 3.0, 1e-15);
}

// The literal correlation: every term through the reflection.
TFloatMap LiteralCorrelation(const TFloatMap& source, const TMatrix& kernel) {
  TFloatMap result(source.Width(), source.Height());
  // The centre is Width / 2 and Height / 2, so an even kernel reaches one tap further back than
  // forward: a width of 4 covers x - 2 ... x + 1. The kernel is not flipped, since tap j reads x +
  // j - cx.
  const int32_t cx = kernel.Width() / 2, cy = kernel.Height() / 2;
  for (int32_t y = 0; y < source.Height(); ++y)
    for (int32_t x = 0; x < source.Width(); ++x) {
      double sum = 0;
      for (int32_t i = 0; i < kernel.Height(); ++i)
        for (int32_t j = 0; j < kernel.Width(); ++j)
          sum += kernel.ElementAt(j, i) *
                 source.ElementAt(ReflectIndex(x + j - cx, source.Width()), ReflectIndex(y + i - cy, source.Height()));
      result.ElementAt(x, y) = sum;
    }
  return result;
}

TEST(Correlation, ReflectionRules) {
  // -k reads k, N - 1 + k reads N - k; folded until inside.
  EXPECT_EQ(ReflectIndex(-1, 5), 1);
  // Unlike the low end, the high end repeats its last element: with N = 5, index 5 reads 4 and
  // index 6 reads 3, while -1 reads 1.
  EXPECT_EQ(ReflectIndex(5, 5), 4);
  EXPECT_EQ(ReflectIndex(6, 5), 3);
  // An axis of one element folds every index to 0.
  EXPECT_EQ(ReflectIndex(-1, 1), 0);
  EXPECT_EQ(ReflectIndex(-7, 2), 1);  // 7, -4, 4, -1, 1
  EXPECT_EQ(ReflectIndex(9, 2), 0);   // -6, 6, -3, 3, 0

  TMatrix source = RandomMatrix(5, 6, 3);
  TMatrix corner = MatrixOf(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  TMatrix result;
  // The only tap, at row 0 and column 0, reads offset (-1, -1), which at (0, 0) reflects to (1,
  // 1).
  result.FilterFrom(source, corner);
  EXPECT_EQ(result.ElementAt(0, 0), source.ElementAt(1, 1));
  TMatrix last = MatrixOf(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1});
  // On the 6-wide, 5-high source the tap at offset (+1, +1) reads (6, 5) from the last element (5,
  // 4), and both indices reflect back onto (5, 4).
  result.FilterFrom(source, last);
  EXPECT_EQ(result.ElementAt(5, 4), source.ElementAt(5, 4));
  TMatrix centre = MatrixOf(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0});
  result.FilterFrom(source, centre);
  // A centre tap alone copies the source exactly, compared over Size() bytes.
  EXPECT_EQ(std::memcmp(result.Elements(), source.Elements(), static_cast<size_t>(source.Size())), 0);
}

TEST(Correlation, MatchesTheLiteralSumOnOneAndTwoThreads) {
  // Even, one-wide and 31 x 31 kernels; the 31 x 31 kernel exceeds three of the four maps in both
  // directions, so indices fold more than once, and the 1-row and 1-column maps fold on a
  // single-element axis.
  const int32_t kernels[][2] = {{3, 3}, {4, 5}, {7, 1}, {1, 9}, {31, 31}};
  const int32_t maps[][2] = {{40, 30}, {1, 17}, {13, 1}, {2, 2}};
  for (const auto& k : kernels) {
    for (const auto& m : maps) {
      const TMatrix kernel = RandomMatrix(k[0], k[1], 7);
      const TMatrix source = RandomMatrix(m[0], m[1], 8);
      const TFloatMap expected = LiteralCorrelation(source, kernel);
      TMatrix one, two;
      {
        // Each override lives only inside its braces, so the two runs differ only in the thread
        // count.
        ProcessorCountOverride single(1);
        one.FilterFrom(source, kernel);
      }
      {
        ProcessorCountOverride pair(2);
        two.FilterFrom(source, kernel);
      }
      // Checked first so the byte comparisons below do not run past a result of the wrong size.
      ASSERT_EQ(one.Count(), source.Count());
      EXPECT_EQ(std::memcmp(one.Elements(), two.Elements(), static_cast<size_t>(one.Size())), 0);
      // No tolerance: both thread counts must equal the literal sum bit for bit.
      EXPECT_EQ(std::memcmp(one.Elements(), expected.Elements(), static_cast<size_t>(one.Size())), 0)
          << k[0] << "x" << k[1] << " on " << m[0] << "x" << m[1];
    }
  }
}

}  // namespace
}  // namespace pixtrel
