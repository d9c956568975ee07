/*
 * Holds preview dialog values in two process-wide maps, each created on first use as a
 * function-local static. Keys join the class name with a decimal index or with "Extra". Stored
 * values are only overwritten, never removed one by one, so a later, shorter list leaves its
 * higher indices in place until ForgetRememberedParameters clears both maps.
 */
#include "app/operations/catalogue/RememberedParameters.h"

#include <map>

namespace pixtrel {

namespace {

// Main thread only, like the dialogs that use it.
std::map<std::string, double>& Values() {
  static std::map<std::string, double> values;
  return values;
}

std::map<std::string, std::string>& Texts() {
  static std::map<std::string, std::string> texts;
  return texts;
}

}  // namespace

void RememberParameters(const std::string& className, const std::vector<double>& values, const std::string& extraText) {
  // The index is written in decimal, so the third value of "Blur" lands under "Blur2".
  for (size_t i = 0; i < values.size(); ++i) Values()[className + std::to_string(i)] = values[i];
  // Empty text erases the entry, so RememberedExtraText then returns nullopt rather than an empty
  // string.
  if (extraText.empty())
    Texts().erase(className + "Extra");
  else
    Texts()[className + "Extra"] = extraText;
}

std::optional<double> RememberedParameter(const std::string& className, size_t index) {
  auto found = Values().find(className + std::to_string(index));
  if (found == Values().end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> RememberedExtraText(const std::string& className) {
  auto found = Texts().find(className + "Extra");
  if (found == Texts().end()) return std::nullopt;
  return found->second;
}

void ForgetRememberedParameters() {
  Values().clear();
  Texts().clear();
}

}  // namespace pixtrel
