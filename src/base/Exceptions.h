#pragma once
// The exception classes every part of Pixtrel raises. Each carries the user-visible message;
// ClassName() gives the class's own name for messages such as "Cannot assign X to Y".
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pixtrel {

// Base of all errors of the program: a plain message.
class Exception : public std::exception {
public:
  explicit Exception(std::string message, std::string detail = {})
      : message_(std::move(message)), detail_(std::move(detail)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // What a library said about the failure, in its own words, for front ends with room for it
  // (pixtrel-cli); empty for most errors.
  const std::string& Detail() const noexcept { return detail_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }

private:
  std::string message_;
  std::string detail_;
};

#define PIXTREL_EXCEPTION_CLASS(Name, Base)                           \
  class Name : public Base {                                          \
  public:                                                             \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  };

// Image model: "Unsupported pixel format", "Invalid bitmap size", "Out of memory".
PIXTREL_EXCEPTION_CLASS(ELinearBitmap, Exception)
// A file whose contents a loader cannot read.
PIXTREL_EXCEPTION_CLASS(EUnsupportedFileFormat, Exception)
// Stream and file failures ("Stream not open for write", "Read less than expected").
PIXTREL_EXCEPTION_CLASS(EInOutError, Exception)
// Stream adapter failures and bad stream construction parameters.
PIXTREL_EXCEPTION_CLASS(EStreamError, Exception)
PIXTREL_EXCEPTION_CLASS(EStreamCreate, EStreamError)
// Operating-system failures, with the system's text for the error code.
PIXTREL_EXCEPTION_CLASS(EOSError, Exception)
// Arithmetic faults detected from the floating-point flags (see FloatingPoint.h).
PIXTREL_EXCEPTION_CLASS(EMathError, Exception)
PIXTREL_EXCEPTION_CLASS(EInvalidOp, EMathError)
PIXTREL_EXCEPTION_CLASS(EZeroDivide, EMathError)
PIXTREL_EXCEPTION_CLASS(EOverflow, EMathError)
// Integer-range and conversion faults ("Range check error", invalid conversions).
PIXTREL_EXCEPTION_CLASS(ERangeError, Exception)
PIXTREL_EXCEPTION_CLASS(EConvertError, Exception)
// Bad list index and the like.
PIXTREL_EXCEPTION_CLASS(EListError, Exception)

// Silent abort: ends an operation or a preview; the error handler shows nothing.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EAbort"; }
};

// Error of the expression language: position is the 1-based character index in the
// evaluated text where the error was found, or 0 when there is none.
class EExpressionError : public Exception {
public:
  EExpressionError(std::string message, int32_t position) : Exception(std::move(message)), position_(position) {}
  int32_t Position() const noexcept { return position_; }
  const char* ClassName() const noexcept override { return "EExpressionError"; }

private:
  int32_t position_;
};

#undef PIXTREL_EXCEPTION_CLASS

// The refusals many modules share, each with its one message and its one class.

// EUnsupportedFileFormat "Unsupported file format".
[[noreturn]] void RaiseUnsupportedFileFormat();
// EUnsupportedFileFormat "Unsupported file format: " + ext: no loader claims the extension (an
// empty one included).
[[noreturn]] void RaiseUnsupportedFileFormat(std::string_view ext);
// EInOutError "Read less than expected": data a reader requires end early.
[[noreturn]] void RaiseReadLessThanExpected();
// ELinearBitmap "Unsupported pixel format", followed by detail (as " (3)") when given.
[[noreturn]] void RaiseUnsupportedPixelFormat(std::string_view detail = {});
// ELinearBitmap "Unsupported bitmap format".
[[noreturn]] void RaiseUnsupportedBitmapFormat();
// ELinearBitmap "Invalid bitmap size".
[[noreturn]] void RaiseInvalidBitmapSize();
// ELinearBitmap "Out of memory".
[[noreturn]] void RaiseOutOfMemory();
// ELinearBitmap "Error in bitmap data".
[[noreturn]] void RaiseErrorInBitmapData();

// EInOutError "Stream not open for write".
[[noreturn]] void RaiseStreamNotOpenForWrite();
// EInOutError "Cannot read from stream".
[[noreturn]] void RaiseCannotReadFromStream();
// EInOutError "Error moving stream pointer".
[[noreturn]] void RaiseStreamPointerError();
// EInOutError "Error writing to stream - " + what (a stream's class name or the system's text).
[[noreturn]] void RaiseStreamWriteError(std::string_view what);
// EInOutError "Error reading from stream - " + what.
[[noreturn]] void RaiseStreamReadError(std::string_view what);

// The operating system's text for an errno value (thread-safe).
std::string SystemErrorMessage(int errorNumber);

// Raises EOSError with the system text of the current errno.
[[noreturn]] void RaiseLastOSError();

}  // namespace pixtrel
