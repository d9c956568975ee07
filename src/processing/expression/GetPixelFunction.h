#pragma once
// "P(xexpr, yexpr)" in expression texts: the bilinearly interpolated value of a map at a position
// computed by two expressions; positions outside the map read its nearest edge.
#include <memory>

#include "expr/Symbols.h"
#include "maps/FloatMap.h"

namespace pixtrel {

class TGetPixelFunction : public TSymbolicFunction {
public:
  TGetPixelFunction() = default;
  explicit TGetPixelFunction(std::shared_ptr<const TFloatMap> map) : Map(std::move(map)) {}

  const char* ClassName() const override { return "TGetPixelFunction"; }
  std::shared_ptr<TSymbolicFunction> Create() const override { return std::make_shared<TGetPixelFunction>(Map); }
  // Reads "xexpr,yexpr" and leaves Pos on the closing ")".
  long double Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) override;
  std::string GetParameters() const override { return "x,y"; }
  std::string GetDescription() const override { return {}; }

  // Read-only, so the workers of one operation may share it.
  std::shared_ptr<const TFloatMap> Map;
};

// The bilinear interpolation P performs, at (X, Y) of Map.
double BilinearValueClamped(const TFloatMap& map, double x, double y);

}  // namespace pixtrel
