/*
 * Keeps one value slot per parameter spec, in spec order, and finds a slot by scanning for its
 * name. Every read and write goes through that lookup, which raises Exception for an unknown name
 * and, in the typed accessors, for a number read as text or the reverse. Set turns user text into
 * a number by trying a choice's CLI name, then a colour form, then a plain decimal, before the
 * whole-number and range checks. The specs are held as a span, a view rather than a copy, so the
 * row must outlive the values.
 */
#include "app/operations/catalogue/ParameterValues.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "app/operations/catalogue/ColorText.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

// Each slot starts with both defaults; only the field matching the parameter's type is read
// afterwards.
TParameterValues::TParameterValues(std::span<const TParameterSpec> specs) : specs_(specs) {
  for (const TParameterSpec& spec : specs) values_.push_back({spec.defaultValue, std::string(spec.defaultText)});
}

namespace {

std::string FormatNumber(double value) {
  char buffer[64];
  // Shortest form would print 100000 as "1e+05", so whole numbers use fixed form; the 1e15 bound
  // keeps fixed output short enough for the buffer.
  const bool whole = value == std::trunc(value) && std::fabs(value) < 1e15;
  auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                      : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Flags count as whole, so "0.5" is refused for a check box.
bool WholeNumbers(TParameterType type) { return type == TParameterType::Integer || type == TParameterType::Flag; }

// The choice called Text in its CLI form, as the number it stands for.
std::optional<double> ChoiceValue(const TParameterSpec& spec, std::string_view text) {
  // Choice i stands for minimum + i: with minimum 1 and choices "Gauss blur", "Box", the text
  // "box" gives 2.
  for (size_t i = 0; i < spec.choices.size(); ++i)
    if (ChoiceCliName(spec.choices[i]) == text) return spec.minimum + double(i);
  return std::nullopt;
}

std::string ChoiceNames(const TParameterSpec& spec) {
  std::string names;
  for (const TParameterChoice& choice : spec.choices) names += (names.empty() ? "" : ", ") + ChoiceCliName(choice);
  return names;
}

double ParseNumber(const TParameterSpec& spec, std::string_view text) {
  if (const std::optional<double> choice = ChoiceValue(spec, text)) return *choice;
  if (IsColorParameter(spec))
    if (const std::optional<int32_t> color = ParseColorText(text)) return *color;
  double value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // The whole text must be consumed and the result finite, so "3px", "" and "inf" all fail, and so
  // do a leading space or "+", which from_chars does not accept.
  const bool whole = result.ec == std::errc() && result.ptr == end && std::isfinite(value);
  if (!whole || (WholeNumbers(spec.type) && value != std::trunc(value))) {
    std::string message = "Invalid value for " + std::string(spec.name) + ": " + std::string(text);
    if (!spec.choices.empty()) message += " (a number or one of " + ChoiceNames(spec) + ")";
    if (IsColorParameter(spec)) message += " (a colour: #RRGGBB, #RGB, R,G,B, a colour name or a number)";
    throw Exception(message);
  }
  // Choice and colour results returned earlier, so only plain numbers reach this range check.
  if (value < spec.minimum || value > spec.maximum)
    throw Exception(std::string(spec.name) + " must be between " + FormatNumber(spec.minimum) + " and " +
                    FormatNumber(spec.maximum));
  return value;
}

}  // namespace

// A linear scan; if two specs share a name, the first wins.
size_t TParameterValues::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < specs_.size(); ++i)
    if (specs_[i].name == name) return i;
  throw Exception("Unknown parameter: " + std::string(name));
}

size_t TParameterValues::NumberIndex(std::string_view name) const {
  const size_t index = IndexOf(name);
  // Every type but Text counts as a number here, flags and colours included.
  if (specs_[index].type == TParameterType::Text) throw Exception("Parameter " + std::string(name) + " is text");
  return index;
}

size_t TParameterValues::TextIndex(std::string_view name) const {
  const size_t index = IndexOf(name);
  if (specs_[index].type != TParameterType::Text) throw Exception("Parameter " + std::string(name) + " is a number");
  return index;
}

const TParameterSpec& TParameterValues::Spec(std::string_view name) const { return specs_[IndexOf(name)]; }

void TParameterValues::Set(std::string_view name, std::string_view text) {
  const size_t index = IndexOf(name);
  // Text is stored verbatim, unchecked. A number is assigned only after ParseNumber succeeds, so a
  // throw leaves the old value in place.
  if (specs_[index].type == TParameterType::Text)
    values_[index].text = std::string(text);
  else
    values_[index].number = ParseNumber(specs_[index], text);
}

double TParameterValues::Number(std::string_view name) const { return values_[NumberIndex(name)].number; }
int32_t TParameterValues::Integer(std::string_view name) const { return RoundToInt(Number(name)); }
bool TParameterValues::Flag(std::string_view name) const { return Number(name) != 0; }
const std::string& TParameterValues::Text(std::string_view name) const { return values_[TextIndex(name)].text; }
// Unlike Set, no range or whole-number check: an out-of-range or fractional value is stored as
// given.
void TParameterValues::SetNumber(std::string_view name, double value) { values_[NumberIndex(name)].number = value; }
void TParameterValues::SetText(std::string_view name, std::string text) {
  values_[TextIndex(name)].text = std::move(text);
}

std::string DescribeParameter(const TParameterSpec& spec) {
  std::string text(spec.name);
  if (spec.type == TParameterType::Text) return text + "=\"" + std::string(spec.defaultText) + "\"";
  if (IsColorParameter(spec)) {
    // Colours as #RRGGBB; a value below 0 means none and stays a number.
    const auto color = [](double value) { return value < 0 ? FormatNumber(value) : ColorHexText(int32_t(value)); };
    return text + "=" + color(spec.defaultValue) + "[" + color(spec.minimum) + ".." + color(spec.maximum) + "]";
  }
  return text + "=" + FormatNumber(spec.defaultValue) + "[" + FormatNumber(spec.minimum) + ".." +
         FormatNumber(spec.maximum) + "]";
}

TSliderRange SliderRange(const TParameterSpec& spec) {
  // A slider range counts only when its maximum is strictly above its minimum; equal bounds, such
  // as two zeros, fall back to the full range.
  if (spec.sliderMaximum > spec.sliderMinimum) return {spec.sliderMinimum, spec.sliderMaximum};
  return {spec.minimum, spec.maximum};
}

int32_t EditDecimals(const TParameterSpec& spec) { return spec.type == TParameterType::Float ? spec.decimals : 0; }

std::string ChoiceCliName(const TParameterChoice& choice) { return HyphenatedName(choice.text); }

std::string_view ChoiceText(const TParameterSpec& spec, int32_t value) {
  // With minimum 1 and three choices, value 3 gives index 2 and is valid, while value 4 gives
  // index 3 and throws.
  const double index = value - spec.minimum;
  if (index < 0 || index >= double(spec.choices.size()))
    throw Exception("Invalid value for " + std::string(spec.name) + ": " + std::to_string(value));
  return spec.choices[size_t(index)].text;
}

}  // namespace pixtrel
