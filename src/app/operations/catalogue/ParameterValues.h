#pragma once
// The values of an operation's parameters, one per TParameterSpec of its row, read and written by
// the parameter's name. A name the row does not declare, or a number read as text (or the other
// way round), raises Exception: handlers and dialogs cannot drift from their row unnoticed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/operations/catalogue/CommandRow.h"

namespace pixtrel {

class TParameterValues {
public:
  // The defaults of the given parameters.
  explicit TParameterValues(std::span<const TParameterSpec> specs);

  // Sets the parameter called Name from Text, as pixtrel-cli and text fields give it: a number
  // (or, for an enumeration, a choice's CLI name; for a colour, any form ParseColorText reads)
  // in the parameter's range, or any text for a Text parameter. Raises Exception: "Unknown
  // parameter: NAME", "Invalid value for NAME: TEXT", "NAME must be between MIN and MAX".
  void Set(std::string_view name, std::string_view text);

  double Number(std::string_view name) const;
  // The number rounded to the nearest integer (halves to even).
  int32_t Integer(std::string_view name) const;
  // True for any number but 0 (a check box).
  bool Flag(std::string_view name) const;
  const std::string& Text(std::string_view name) const;

  // Dialogs set what they hold without the range check of Set.
  void SetNumber(std::string_view name, double value);
  void SetText(std::string_view name, std::string text);

  std::span<const TParameterSpec> Specs() const { return specs_; }
  // The declaration of parameter Name; raises "Unknown parameter: NAME".
  const TParameterSpec& Spec(std::string_view name) const;

private:
  struct TValue {
    double number = 0;
    std::string text;
  };
  size_t IndexOf(std::string_view name) const;
  size_t NumberIndex(std::string_view name) const;
  size_t TextIndex(std::string_view name) const;

  std::span<const TParameterSpec> specs_;
  std::vector<TValue> values_;
};

// "name=default[min..max]" (text parameters: "name=\"default\""; colours as #RRGGBB).
std::string DescribeParameter(const TParameterSpec& spec);

// The track bar's span of a parameter: its slider range where the row gives one, else its range.
struct TSliderRange {
  double minimum;
  double maximum;
};
TSliderRange SliderRange(const TParameterSpec& spec);

// Digits an edit of the parameter shows: none for whole numbers.
int32_t EditDecimals(const TParameterSpec& spec);

// The CLI form of a choice ("Gauss blur" -> "gauss-blur").
std::string ChoiceCliName(const TParameterChoice& choice);

// The user's text of the choice Value of an enumeration; raises Exception for a value outside it.
std::string_view ChoiceText(const TParameterSpec& spec, int32_t value);

}  // namespace pixtrel
