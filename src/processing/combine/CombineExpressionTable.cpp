#include "processing/combine/CombineExpressionTable.h"

#include <memory>

#include "base/Arithmetic.h"
#include "expr/ExpressionEval.h"

namespace pixtrel {

namespace {

// Binds "p1" and "p2" for the life of the object (replacing a user's symbol of that name, as
// every image function does) and leaves them undefined afterwards.
class TPixelPairBinding {
public:
  explicit TPixelPairBinding(TSymbolTable& table)
      : table_(table), p1_(std::make_shared<TSymbolValue>()), p2_(std::make_shared<TSymbolValue>()) {
    table.SetSymbol("p1", p1_);
    table.SetSymbol("p2", p2_);
  }
  ~TPixelPairBinding() {
    for (const char* name : {"p1", "p2"})
      if (table_.FindSymbol(name) != nullptr) table_.RemoveSymbol(name);
  }
  TPixelPairBinding(const TPixelPairBinding&) = delete;
  TPixelPairBinding& operator=(const TPixelPairBinding&) = delete;

  // Held here, so a formula that redefines "p1" cannot free what the loop writes.
  TSymbolValue& P1() { return *p1_; }
  TSymbolValue& P2() { return *p2_; }

private:
  TSymbolTable& table_;
  std::shared_ptr<TSymbolValue> p1_, p2_;
};

uint8_t TableByte(long double value) {
  if (!(value >= 0)) return 0;  // negative or not a number
  if (value > 255) return 255;
  return static_cast<uint8_t>(RoundHalfEven(static_cast<double>(value)));
}

}  // namespace

TCombineExpressionTable TabulateCombineExpression(std::string_view formula, TSymbolTable& table) {
  TCombineExpressionTable result{};
  TPixelPairBinding bound(table);
  for (int32_t p1 = 0; p1 < 256; ++p1) {
    bound.P1().Value = p1;
    for (int32_t p2 = 0; p2 < 256; ++p2) {
      bound.P2().Value = p2;
      result[static_cast<size_t>(p1 * 256 + p2)] = TableByte(EvaluateExpression(formula, &table));
    }
  }
  return result;
}

}  // namespace pixtrel
