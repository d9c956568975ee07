#pragma once
// A file stream that writes a new version of a file without ever damaging the old one.
#include <memory>
#include <string>

#include "base/SafeReplace.h"
#include "streams/FileStream.h"

namespace pixtrel {

// The bytes go to a temporary file beside the target (TSafeReplace); Finish() puts it in place
// of the target in one step, with the target's permissions (or the usual ones for a new file).
// Until Finish() succeeds the target is untouched; a stream freed without a successful Finish()
// removes its temporary file. So on an error path, free the chain WITHOUT finishing it
// (ReleaseStreamChain, StreamChainPtr).
class TReplacingFileStream : public TFileStream {
public:
  // Raises EInOutError "Error opening \"<target>\" - <reason>" when the user may not write the
  // target or its folder cannot take a new file.
  explicit TReplacingFileStream(const std::string& targetName,
                                TSafeReplace::TTemporary temporary = TSafeReplace::TTemporary::UnnamedWherePossible);
  ~TReplacingFileStream() override;

  // Raises EInOutError "Error writing \"<target>\" - <reason>" when the file cannot be put in
  // place; the target then keeps its old content. A second call does nothing.
  void Finish() override;
  const std::string& TargetName() const noexcept { return replace_->TargetName(); }
  const char* ClassName() const noexcept override { return "TReplacingFileStream"; }

private:
  explicit TReplacingFileStream(std::unique_ptr<TSafeReplace> replace);

  std::unique_ptr<TSafeReplace> replace_;
};

}  // namespace pixtrel
