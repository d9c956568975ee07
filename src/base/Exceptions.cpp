#include "base/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace pixtrel {

std::string SystemErrorMessage(int errorNumber) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
  return text ? std::string(text) : std::string("Unknown error");
}

void RaiseLastOSError() {
  const int code = errno;
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\n" + SystemErrorMessage(code));
}

}  // namespace pixtrel
