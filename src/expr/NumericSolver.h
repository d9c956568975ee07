#pragma once
// The solver functions of the expression language: num.argmin, num.min, num.root and num.solve.
// Each reads "expression, name" from the text, binds the name to a trial value and searches with
// a derivative-free step search from num.Guess.
#include "expr/Symbols.h"

namespace pixtrel {

class TOptimizationFunction : public TSymbolicFunction {
public:
  enum : uint8_t { ModeArgMin = 0, ModeMin = 1, ModeRoot = 2, ModeSolve = 3 };

  explicit TOptimizationFunction(uint8_t mode) : Mode(mode) {}
  std::shared_ptr<TSymbolicFunction> Create() const override;
  long double Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) override;
  std::string GetParameters() const override;
  std::string GetDescription() const override;

  const uint8_t Mode;
};

void AddSolverFunctions(TSymbolTable& table);

}  // namespace pixtrel
