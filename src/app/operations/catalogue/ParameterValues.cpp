#include "app/operations/catalogue/ParameterValues.h"

#include <charconv>
#include <cmath>

#include "base/Exceptions.h"

namespace pixtrel {

TParameterValues::TParameterValues(std::span<const TParameterSpec> specs) : specs_(specs) {
  for (const TParameterSpec& spec : specs) values_.push_back({spec.defaultValue, std::string(spec.defaultText)});
}

namespace {

std::string FormatNumber(double value) {
  char buffer[64];
  const bool whole = value == std::trunc(value) && std::fabs(value) < 1e15;
  auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                      : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double ParseNumber(const TParameterSpec& spec, std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  const bool whole = result.ec == std::errc() && result.ptr == end && std::isfinite(value);
  if (!whole || (spec.type == TParameterType::Integer && value != std::trunc(value)))
    throw Exception("Invalid value for " + std::string(spec.name) + ": " + std::string(text));
  if (value < spec.minimum || value > spec.maximum)
    throw Exception(std::string(spec.name) + " must be between " + FormatNumber(spec.minimum) + " and " +
                    FormatNumber(spec.maximum));
  return value;
}

}  // namespace

void TParameterValues::Set(std::string_view name, std::string_view text) {
  for (size_t i = 0; i < specs_.size(); ++i) {
    if (specs_[i].name != name) continue;
    if (specs_[i].type == TParameterType::Text)
      values_[i].text = std::string(text);
    else
      values_[i].number = ParseNumber(specs_[i], text);
    return;
  }
  throw Exception("Unknown parameter: " + std::string(name));
}

std::string DescribeParameter(const TParameterSpec& spec) {
  std::string text(spec.name);
  if (spec.type == TParameterType::Text) return text + "=\"" + std::string(spec.defaultText) + "\"";
  return text + "=" + FormatNumber(spec.defaultValue) + "[" + FormatNumber(spec.minimum) + ".." +
         FormatNumber(spec.maximum) + "]";
}

}  // namespace pixtrel
