#pragma once
// A library may change the rounding mode or exception masks when it is loaded or called; the
// program's arithmetic relies on its own settings, so they are put back afterwards.
#include <cfenv>

namespace pixtrel {

// Saves the calling thread's floating-point environment and restores it when it ends.
class TFloatingPointEnvironmentGuard {
public:
  TFloatingPointEnvironmentGuard() { std::fegetenv(&saved_); }
  ~TFloatingPointEnvironmentGuard() { std::fesetenv(&saved_); }
  TFloatingPointEnvironmentGuard(const TFloatingPointEnvironmentGuard&) = delete;
  TFloatingPointEnvironmentGuard& operator=(const TFloatingPointEnvironmentGuard&) = delete;

private:
  std::fenv_t saved_{};
};

}  // namespace pixtrel
