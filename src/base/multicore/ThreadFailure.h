#pragma once
// What a framework thread caught from its work. No exception may leave a thread, so every kind is
// caught and turned into a message that the joining thread raises again.
#include <exception>
#include <string>

#include "base/Exceptions.h"

namespace pixtrel {

struct CaughtFailure {
  bool failed = false;
  bool isAbort = false;  // the silent abort, which the joining side raises as EAbort
  std::string message;
};

// Message recorded for a thrown value that is not an exception class.
inline constexpr const char* UnknownThreadFailureMessage = "Unknown error in worker thread";

template <typename Work>
CaughtFailure RunCatchingEverything(Work&& work) noexcept {
  CaughtFailure failure;
  try {
    work();
    return failure;
  } catch (const EAbort& e) {
    failure.isAbort = true;
    failure.message = e.Message();
  } catch (const std::exception& e) {
    failure.message = e.what();
  } catch (...) {
    failure.message = UnknownThreadFailureMessage;
  }
  failure.failed = true;
  return failure;
}

}  // namespace pixtrel
