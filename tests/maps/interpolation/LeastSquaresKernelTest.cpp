// Least squares against numpy, and kernels built from formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "maps/LinearSolve.h"
#include "maps/filters/MapReferences.h"
#include "maps/interpolation/KernelFromExpression.h"
#include "maps/interpolation/LeastSquares.h"

namespace pixtrel {
namespace {

using testing::LoadMapReference;
using testing::MaxDifference;

TMatrix LoadMatrix(const std::string& name) {
  TMatrix m;
  m.Assign(LoadMapReference(name));
  return m;
}

TEST(LeastSquares, MatchesLstsqAndTheRidgeSolve) {
  const TMatrix a = LoadMatrix("lsq_a.map");
  const TMatrix b = LoadMatrix("lsq_b.map");
  TMatrix x;
  double condition = 0;
  LeastSquares(a, b, x, nullptr, &condition);
  EXPECT_LE(MaxDifference(x, LoadMatrix("lsq_x.map")), 1e-12);
  EXPECT_GT(condition, 1.0);
  // Reused scratch objects give the same answers.
  TLeastSquaresWork work;
  TMatrix ridge;
  for (int32_t round = 0; round < 2; ++round) {
    LeastSquares(a, b, ridge, &work, nullptr, 0.3);
    EXPECT_LE(MaxDifference(ridge, LoadMatrix("lsq_ridge_x.map")), 1e-12);
  }
}

TEST(LeastSquares, NormalEquationsAndSingularSystems) {
  TMatrix a(3, 2);
  const double values[] = {1, 2, 3, 4, 5, 6};
  for (int32_t i = 0; i < 6; ++i) a.Elements()[i] = values[i];
  TMatrix n;
  NormalMatrix(n, a);
  EXPECT_EQ(n.Get(1, 1), 35);
  EXPECT_EQ(n.Get(1, 2), 44);
  EXPECT_EQ(n.Get(2, 1), 44);
  EXPECT_EQ(n.Get(2, 2), 56);
  // Two equal columns: singular without regularisation, solvable with it.
  TMatrix twins(3, 2);
  for (int32_t r = 1; r <= 3; ++r) twins.Set(r, 1, r), twins.Set(r, 2, r);
  TVector b(3);
  for (int32_t r = 1; r <= 3; ++r) b.Set(r, 2.0 * r);
  TMatrix x;
  EXPECT_THROW(LeastSquares(twins, b, x), ESingularMatrix);
  LeastSquares(twins, b, x, nullptr, nullptr, 1e-3);
  EXPECT_NEAR(x.Elements()[0] + x.Elements()[1], 2.0, 1e-6);
  TVector shortB(2);
  EXPECT_THROW(LeastSquares(twins, shortB, x), ELinearBitmap);
}

TEST(KernelFromExpression, KernelTable) {
  struct TCase {
    int32_t rows, cols;
    const char* text;
    bool normalize;
    std::vector<double> expected;
  };
  const double corner = 1.5 - std::sqrt(2.0);
  const TCase cases[] = {
      {3, 3, "1", true, std::vector<double>(9, 1.0 / 9)},
      {3, 3, "interp(1.5-d)", false, {corner, 0.5, corner, 0.5, 1, 0.5, corner, 0.5, corner}},
      // Rows first: r = -1 ... 1 down, c = -2 ... 1 across (an even size starts one further out).
      {3, 4, "10*r+c", false, {-12, -11, -10, -9, -2, -1, 0, 1, 8, 9, 10, 11}},
      // A negative sum keeps its sign: divided by |sum| = 3.
      {1, 3, "c-1", true, {-2.0 / 3, -1.0 / 3, 0}},
      {1, 3, "interp(c+0.25)", false, {0, 0.25, 1}},
      {1, 1, "interp(-2)+interp(7)", false, {1}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.text);
    TMatrix kernel(test.rows, test.cols);
    KernelFromExpression(kernel, test.text, test.normalize);
    ASSERT_EQ(kernel.Rows(), test.rows);
    for (int32_t i = 0; i < kernel.Count(); ++i) EXPECT_NEAR(kernel.Elements()[i], test.expected[i], 1e-15) << i;
  }
}

TEST(KernelFromExpression, BindingsAreRemovedAndInterpStays) {
  TSymbolTable& global = GlobalSymbolTable();
  EvaluateExpression(":r=5;:c=6;:d=7;:k=2;0");
  TMatrix kernel(3, 3);
  KernelFromExpression(kernel, "k*r", false);
  EXPECT_EQ(kernel.Get(1, 1), -2) << "the user's own symbols are seen";
  // The user's r, c and d are gone afterwards, by design; k and interp remain.
  for (const char* name : {"r", "c", "d"}) EXPECT_EQ(global.FindSymbol(name), nullptr) << name;
  EXPECT_NE(global.FindSymbol("k"), nullptr);
  EXPECT_EQ(EvaluateExpression("interp(0.25)"), 0.25L);
  // Also after an error in the text.
  EXPECT_THROW(KernelFromExpression(kernel, "r+(", false), EExpressionError);
  EXPECT_EQ(global.FindSymbol("r"), nullptr);
  global.RemoveSymbol("k");
}

TEST(KernelFromExpression, WorkerThreadsUseAPrivateTable) {
  EvaluateExpression(":kernelScale=3;0");
  TMatrix kernel(1, 3);
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      KernelFromExpression(kernel, "kernelScale+c", false);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  // The global table's definition is not seen (a private table reads unknown names as 0) and the
  // global table is left alone.
  ASSERT_FALSE(failure);
  EXPECT_EQ(kernel.Get(1, 1), -1);
  EXPECT_EQ(kernel.Get(1, 3), 1);
  EXPECT_NE(GlobalSymbolTable().FindSymbol("kernelScale"), nullptr);
  GlobalSymbolTable().RemoveSymbol("kernelScale");
}

}  // namespace
}  // namespace pixtrel
