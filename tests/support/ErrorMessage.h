#pragma once
// The message of the exception an action raises, for comparing with the system's texts.
#include <string>

#include "base/Exceptions.h"

namespace pixtrel::testing {

// Runs Action and returns the message of the exception of type E it raises ("" when none;
// any other exception passes through and fails the test).
template <class E = Exception, class Action>
std::string MessageOf(Action action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return "";
}

}  // namespace pixtrel::testing
