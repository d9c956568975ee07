/*
 * Writes a file through a TSafeReplace temporary: the stream works on a close-on-exec duplicate of
 * the temporary's descriptor, and Finish commits the replacement.
 */
#include "streams/ReplacingFileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// The stream closes its own descriptor; the writer keeps one for putting the file in place.
int DuplicateOf(const TSafeReplace& replace) {
  // F_DUPFD_CLOEXEC gives the lowest free descriptor from 0 up; a failure names the target, not
  // the temporary.
  const int handle = ::fcntl(replace.Handle(), F_DUPFD_CLOEXEC, 0);
  if (handle < 0)
    throw EInOutError(FormatText("Error opening \"%s\" - %s", {replace.TargetName(), SystemErrorMessage(errno)}));
  return handle;
}

}  // namespace

TReplacingFileStream::TReplacingFileStream(const std::string& targetName, TSafeReplace::TTemporary temporary)
    : TReplacingFileStream(std::make_unique<TSafeReplace>(targetName, TSafeReplace::TNewFileMode::Usual, temporary)) {}

// Bases are built before members, so DuplicateOf still reads replace before it is moved into
// replace_.
TReplacingFileStream::TReplacingFileStream(std::unique_ptr<TSafeReplace> replace)
    : TFileStream(DuplicateOf(*replace), replace->TemporaryName()), replace_(std::move(replace)) {}

TReplacingFileStream::~TReplacingFileStream() { CloseHandle(); }

void TReplacingFileStream::Finish() { replace_->Commit(); }

}  // namespace pixtrel
