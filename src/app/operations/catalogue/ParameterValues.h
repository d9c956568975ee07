#pragma once
// The values of an operation's parameters, one per TParameterSpec of its row, in row order.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/operations/catalogue/CommandRow.h"

namespace pixtrel {

struct TParameterValue {
  double number = 0;
  std::string text;
};

class TParameterValues {
public:
  // The defaults of the given parameters.
  explicit TParameterValues(std::span<const TParameterSpec> specs);

  // Sets the parameter called Name from Text. Raises Exception: "Unknown parameter: NAME",
  // "Invalid value for NAME: TEXT", "NAME must be between MIN and MAX".
  void Set(std::string_view name, std::string_view text);

  double Number(size_t index) const { return values_.at(index).number; }
  const std::string& Text(size_t index) const { return values_.at(index).text; }
  void SetNumber(size_t index, double value) { values_.at(index).number = value; }
  size_t Count() const { return values_.size(); }

private:
  std::span<const TParameterSpec> specs_;
  std::vector<TParameterValue> values_;
};

// "name=default[min..max]" (text parameters: "name=\"default\"").
std::string DescribeParameter(const TParameterSpec& spec);

}  // namespace pixtrel
