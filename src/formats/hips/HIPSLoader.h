#pragma once
// THIPSLoader: reads HIPS images (a text header, then raw samples); it cannot write. Bytes give
// a grey Indexed8 image (one plane of several, chosen by the user), red-green-blue bytes and
// 32-bit float samples give Bgr24 (one float plane gives grey Indexed8).
#include <optional>
#include <string>

#include "image/BitmapLoader.h"
#include "image/LoadQuestions.h"

namespace pixtrel {

// The question a HIPS load may ask: which of several byte planes to load. The shell answers
// through an input box; without one the first plane is loaded.
class THIPSLoadQuestions : public virtual TLoadQuestions {
public:
  // The text the user entered for prompt (starting from value), or none when cancelled.
  virtual std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& value) = 0;

protected:
  ~THIPSLoadQuestions() = default;
};

// Reads a HIPS image from the stream's position into bitmap, which is changed only on success.
// questions may be null. Failures: ELinearBitmap "Unsupported bitmap format" (unknown pixel
// format, an older header whose bits are not 8, a header line or block above its cap),
// EConvertError for rows, columns or a chosen plane that are not integers, ELinearBitmap
// "Invalid bitmap size" for sizes below 1 or above 32 bits, EInOutError "Read less than
// expected" for samples that end early, EAbort when the plane question is cancelled.
void LoadHIPS(TSeekableStream& stream, THIPSLoadQuestions* questions, TLinearBitmap& bitmap);

class THIPSLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "HIP" || ext == "HIPS"; }
  bool CanSave(const std::string&) const override { return false; }
  std::string GetLoadFilter() const override { return "HIPS image (*.hips)|*.hips;*.hip"; }
  std::string GetSaveFilter() const override { return ""; }

  // LoadHIPS, asking the call's THIPSLoadQuestions when it has them.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
};

// The process-wide HIPS loader registered in the loader registry.
THIPSLoader& HIPSLoader();

}  // namespace pixtrel
