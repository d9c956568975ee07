#pragma once
// A file stream that writes a new version of a file without ever damaging the old one.
#include <string>

#include "streams/FileStream.h"

namespace pixtrel {

// The bytes go to a private temporary file in the target's folder; Finish() forces them to the
// device and renames the temporary file over the target in one step, giving it the target's
// permissions (or the usual ones for a new file). Until Finish() succeeds the target is
// untouched; a stream freed without a successful Finish() removes its temporary file.
// So on an error path, free the chain WITHOUT finishing it (ReleaseStreamChain, StreamChainPtr).
class TReplacingFileStream : public TFileStream {
public:
  // Raises EInOutError "Error opening \"<target>\" - <reason>" when the folder cannot take
  // a new file.
  explicit TReplacingFileStream(const std::string& targetName);
  ~TReplacingFileStream() override;

  // Raises EInOutError "Error writing \"<target>\" - <reason>" when the file cannot be put in
  // place; the target then keeps its old content. A second call does nothing.
  void Finish() override;
  const std::string& TargetName() const noexcept { return targetName_; }
  const char* ClassName() const noexcept override { return "TReplacingFileStream"; }

private:
  struct Placement;  // the resolved target and the temporary file created beside it
  static Placement PlaceBeside(const std::string& targetName);
  TReplacingFileStream(const std::string& targetName, Placement placement);

  std::string targetName_;      // as the caller named it, for messages
  std::string resolvedTarget_;  // the file that is replaced (a symbolic link is followed)
  bool replaced_ = false;
};

}  // namespace pixtrel
