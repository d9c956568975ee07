#pragma once
// The compiled form of one expression text: the arithmetic the scanning evaluator performs on it,
// recorded once as a list of steps in the order the scan performs them, so that a text evaluated
// for millions of points is not scanned, converted and looked up again each time.
//
// Only texts made of number literals, value symbols, standard functions, parentheses and the
// twelve operators have a compiled form (see ExpressionCompiler.h). Values are read from their
// symbols when the steps run; the symbols themselves are fixed at compilation, so the form is
// valid only while the table it was compiled for is unchanged. Each step that can fail carries
// the message position the scan would report, so results and errors are the scan's.
#include <cstdint>
#include <utility>
#include <vector>

namespace pixtrel {

class TSymbolValue;
class TStandardFunction;

class TCompiledExpression {
public:
  enum class TStepKind : uint8_t {
    Constant,        // push a number literal (or the 0 every sub-expression starts from)
    Value,           // push the current value of a value symbol
    ZeroPlusValue,   // push 0 + the current value: a sub-expression that is one name
    ReduceBelowTop,  // combine the two entries below the top: the scan reads an operand first,
                     // then reduces what it had stacked, then pushes the operand
    ReduceTop,       // combine the two top entries (the end of a sub-expression)
    Call,            // replace the top by a standard function of it
  };

  struct TStep {
    explicit TStep(TStepKind stepKind) : kind(stepKind), constant(0) {}

    TStepKind kind;
    char op = 0;                // the operator of a reduction
    int32_t errorPosition = 0;  // the position of this step's error, as the scan reports it
    union {
      long double constant;
      const TSymbolValue* value;
      const TStandardFunction* function;
    };
  };

  explicit TCompiledExpression(std::vector<TStep> steps, int32_t stackSize, int32_t nestingDepth)
      : steps_(std::move(steps)), stackSize_(stackSize), nestingDepth_(nestingDepth) {}

  // Runs the steps. Raises EExpressionError with the scan's message and position when an
  // operator or a function fails.
  long double Run() const;

  // How many sub-expressions nest in the text, the whole text counting as one: the scan would
  // stop at the nesting limit where a compiled run must not be used.
  int32_t NestingDepth() const { return nestingDepth_; }
  const std::vector<TStep>& Steps() const { return steps_; }

private:
  std::vector<TStep> steps_;
  int32_t stackSize_;
  int32_t nestingDepth_;
};

}  // namespace pixtrel
