#include "formats/jpeg/JPEGErrorManager.h"

#include <jerror.h>

#include "base/TextFormat.h"

namespace pixtrel {
namespace {

TJPEGErrorManager& ManagerOf(j_common_ptr info) { return *reinterpret_cast<TJPEGErrorManager*>(info->err); }

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(ManagerOf(info).jump, 1); }

void OnFatalError(j_common_ptr info) {
  ManagerOf(info).code = info->err->msg_code;
  info->err->format_message(info, ManagerOf(info).description);
  JumpBack(info);
}

// Warnings that mean the data is cut short or damaged: the library would go on and fill the
// rest of the image with grey, and the user would take a broken picture for the file's content.
bool IsDamageWarning(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION: return true;
    default: return false;
  }
}

// Level -1 is a warning; higher levels are trace output, which we never show.
void OnMessage(j_common_ptr info, int level) {
  if (level == -1 && IsDamageWarning(info->err->msg_code)) OnFatalError(info);
}

void Silent(j_common_ptr) {}

void OnProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJPEGScans) {
    ManagerOf(info).too_many_scans = true;
    JumpBack(info);
  }
}

}  // namespace

jpeg_error_mgr* JPEGInstallErrorManager(TJPEGErrorManager& manager) {
  jpeg_error_mgr* library = jpeg_std_error(&manager.library);
  library->error_exit = OnFatalError;
  library->emit_message = OnMessage;
  library->output_message = Silent;
  return library;
}

void JPEGInstallScanLimit(TJPEGErrorManager& manager, jpeg_decompress_struct& info) {
  manager.progress = jpeg_progress_mgr{};
  manager.progress.progress_monitor = OnProgress;
  info.progress = &manager.progress;
}

void JPEGRunGuarded(TJPEGErrorManager& manager, void (*body)(void*), void* context) {
  if (setjmp(manager.jump) == 0) {
    body(context);
    return;
  }
  if (manager.too_many_scans) throw EJPEG(FormatText("JPEG error: more than %d scans", {IntToStr(kMaxJPEGScans)}));
  throw EJPEG(FormatText("JPEG error #%d", {IntToStr(manager.code)}), manager.description);
}

}  // namespace pixtrel
