/*
 * Throws each shared refusal as its own exception class with its fixed message. Variants that take
 * extra text append it to a fixed prefix, and the OS error path adds the system's text for the
 * current errno. Every Raise function here throws, so none returns.
 */
#include "base/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace pixtrel {

std::string SystemErrorMessage(int errorNumber) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
  // The returned pointer is what gets copied, whether it points into the buffer or elsewhere.
  return text ? std::string(text) : std::string("Unknown error");
}

namespace {
// The two parts are concatenated with no separator, so each prefix carries its own spacing, as ":
// " and " - " do.
std::string Joined(std::string_view message, std::string_view what) {
  std::string text(message);
  text += what;
  return text;
}
}  // namespace

void RaiseUnsupportedFileFormat() { throw EUnsupportedFileFormat("Unsupported file format"); }

void RaiseUnsupportedFileFormat(std::string_view ext) {
  throw EUnsupportedFileFormat(Joined("Unsupported file format: ", ext));
}

void RaiseReadLessThanExpected() { throw EInOutError("Read less than expected"); }

void RaiseUnsupportedPixelFormat(std::string_view detail) {
  // With an empty detail the message stays the bare "Unsupported pixel format".
  throw ELinearBitmap(Joined("Unsupported pixel format", detail));
}

void RaiseUnsupportedBitmapFormat() { throw ELinearBitmap("Unsupported bitmap format"); }

void RaiseInvalidBitmapSize() { throw ELinearBitmap("Invalid bitmap size"); }

void RaiseOutOfMemory() { throw ELinearBitmap("Out of memory"); }

void RaiseErrorInBitmapData() { throw ELinearBitmap("Error in bitmap data"); }

void RaiseStreamNotOpenForWrite() { throw EInOutError("Stream not open for write"); }

void RaiseCannotReadFromStream() { throw EInOutError("Cannot read from stream"); }

void RaiseStreamPointerError() { throw EInOutError("Error moving stream pointer"); }

void RaiseStreamWriteError(std::string_view what) { throw EInOutError(Joined("Error writing to stream - ", what)); }

void RaiseStreamReadError(std::string_view what) { throw EInOutError(Joined("Error reading from stream - ", what)); }

void RaiseLastOSError() {
  // errno is read before any string is built, because the allocations that follow could change it.
  const int code = errno;
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\n" + SystemErrorMessage(code));
}

}  // namespace pixtrel
