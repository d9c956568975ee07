#pragma once
// A libjpeg error manager that never ends the process. libjpeg reports fatal errors by calling
// error_exit, whose default prints and calls exit(); ours jumps back to the guarded call that
// started the libjpeg work, which then raises EJPEG "JPEG error #<code>".
//
// The jump is a longjmp, so everything a guarded body runs must be plain C-style code: no
// automatic objects with destructors between the guard and the libjpeg call.
#include <csetjmp>
#include <cstdio>
#include <type_traits>

#include <jpeglib.h>

#include "base/Exceptions.h"

namespace pixtrel {

// Codec errors of the JPEG library ("JPEG error #%d" with the library's message number).
class EJPEG : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EJPEG"; }
};

// Progressive files can hold any number of scans, each a full pass over the coefficients;
// a hostile file uses that to make decoding endless. No real encoder writes anywhere near this.
inline constexpr int kMaxJPEGScans = 1000;

struct TJPEGErrorManager {
  jpeg_error_mgr library;      // first member: libjpeg sees a jpeg_error_mgr*
  jpeg_progress_mgr progress;  // watches the scan count while decoding
  std::jmp_buf jump;
  int code = 0;                            // libjpeg message number of the failure
  char description[JMSG_LENGTH_MAX] = {};  // and the library's text for it
  bool too_many_scans = false;
};

// Installs the manager into a compress or decompress object; call before jpeg_create_*.
jpeg_error_mgr* JPEGInstallErrorManager(TJPEGErrorManager& manager);

// Adds the scan cap to a decompress object (after jpeg_create_decompress).
void JPEGInstallScanLimit(TJPEGErrorManager& manager, jpeg_decompress_struct& info);

// Runs body(context); a libjpeg failure inside it raises EJPEG instead of ending the process.
void JPEGRunGuarded(TJPEGErrorManager& manager, void (*body)(void*), void* context);

// Convenience over JPEGRunGuarded for a lambda whose body obeys the rule above.
template <typename Body>
void JPEGGuarded(TJPEGErrorManager& manager, Body&& body) {
  using BodyType = std::remove_reference_t<Body>;
  JPEGRunGuarded(
      manager, [](void* context) { (*static_cast<BodyType*>(context))(); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace pixtrel
