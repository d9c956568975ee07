#pragma once
// TRawLoader: opens files that no other loader claims as uncompressed pixel data (grey bytes or
// blue-green-red triples, interleaved or in three planes, after a header of any size). The user
// confirms the layout in a setup dialog, which starts from a guess made from the file size; it
// cannot write.
#include <string>

#include "formats/raw/RawSetup.h"
#include "image/BitmapLoader.h"
#include "image/LoadQuestions.h"

namespace pixtrel {

class TRawSetupModel;

// The question a raw load asks: the layout of the data. The shell shows the setup dialog over
// the model. Whoever answers also remembers the last answer, so that a second file of the same
// size is proposed it again.
class TRawLoadQuestions : public virtual TLoadQuestions {
public:
  // Lets the user edit model; false when the dialog is cancelled.
  virtual bool EditRawSetup(TRawSetupModel& model) = 0;

  TRawSetupMemory& Memory() { return memory_; }

protected:
  ~TRawLoadQuestions() override = default;

private:
  TRawSetupMemory memory_;
};

// Reads the pixels setup describes from stream into bitmap, which is changed only on success.
// Failures: EInOutError "Read less than expected" when the stream is shorter than header plus
// pixels, ELinearBitmap "Invalid bitmap size" / "Out of memory" for a size the image model
// cannot hold, CheckPixelLimit's refusal beyond the load limits.
void LoadRawPixels(TSeekableStream& stream, const TRawSetup& setup, TLinearBitmap& bitmap);

class TRawLoader : public TBitmapLoader {
public:
  // Claims nothing by extension; CanLoadWith is the catch-all.
  bool CanLoad(const std::string&) const override { return false; }
  bool CanSave(const std::string&) const override { return false; }
  // The catch-all: true exactly when no other registered loader claims ext and the call's
  // questions answer the setup (previews and batch use keep unknown names unsupported).
  bool CanLoadWith(const std::string& ext, const TLoadOptions& options) const override;
  std::string GetLoadFilter() const override { return ""; }
  std::string GetSaveFilter() const override { return ""; }

  // Asks the call's TRawLoadQuestions for the setup, starting from what they remember for a
  // file of this size, then loads; a cancelled dialog raises EAbort. Without questions the guess
  // from the file size is loaded as it stands.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
};

// The process-wide raw loader registered in the loader registry.
TRawLoader& RawLoader();

}  // namespace pixtrel
