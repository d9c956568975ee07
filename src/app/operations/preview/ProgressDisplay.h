#pragma once
// What the main window's status bar shows for the image model's progress reports.
#include <cstdint>
#include <optional>
#include <string>

namespace pixtrel {

class TProgressDisplay {
public:
  // The text to show for Value, or nothing when Value repeats the last one shown:
  // "Process: n" for a step -n, "n% done" for a percentage (in the active language).
  std::optional<std::string> Show(int32_t value);
  // True when the text should be cleared once the application is idle (a report of 100 or more).
  bool ClearWhenIdle() const { return clearWhenIdle_; }
  // After an operation: the next report is shown whatever its value.
  void Forget();

private:
  std::optional<int32_t> last_;
  bool clearWhenIdle_ = false;
};

}  // namespace pixtrel
