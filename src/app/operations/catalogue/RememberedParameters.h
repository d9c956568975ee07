#pragma once
// Parameter values of preview dialogs confirmed with OK, kept for the life of the process
// only: per dialog class and parameter index, plus one free text per class.
#include <optional>
#include <string>
#include <vector>

namespace pixtrel {

// Stores the values under ClassName + i and the text under ClassName + "Extra" (deleted when empty).
void RememberParameters(const std::string& className, const std::vector<double>& values, const std::string& extraText);
// The value remembered for ClassName + Index, if any.
std::optional<double> RememberedParameter(const std::string& className, size_t index);
std::optional<std::string> RememberedExtraText(const std::string& className);
// Forgets everything (tests).
void ForgetRememberedParameters();

}  // namespace pixtrel
