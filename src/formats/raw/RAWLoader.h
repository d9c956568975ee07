#pragma once
// TRawLoader: opens files that no other loader claims as uncompressed pixel data (grey bytes or
// blue-green-red triples, interleaved or in three planes, after a header of any size). The user
// confirms the layout in a setup dialog, which starts from a guess made from the file size; it
// cannot write.
#include <atomic>
#include <mutex>
#include <string>

#include "formats/raw/RawSetup.h"
#include "image/BitmapLoader.h"

namespace pixtrel {

class TRawSetupModel;

// The question a raw load asks: the layout of the data. The shell shows the setup dialog over
// the model; without a shell the proposal is taken as it stands.
class TRawLoadQuestions {
public:
  // Lets the user edit Model; false when the dialog is cancelled.
  virtual bool EditRawSetup(TRawSetupModel& model) = 0;

protected:
  ~TRawLoadQuestions() = default;
};

// Reads the pixels Setup describes from Stream into Bitmap, which is changed only on success.
// Failures: EInOutError "Read less than expected" when the stream is shorter than header plus
// pixels, ELinearBitmap "Invalid bitmap size" / "Out of memory" for a size the image model
// cannot hold, CheckPixelLimit's refusal beyond the load limits.
void LoadRawPixels(TSeekableStream& stream, const TRawSetup& setup, TLinearBitmap& bitmap);

class TRawLoader : public TBitmapLoader {
public:
  TRawLoader();

  // The catch-all: true exactly when no other registered loader claims Ext, while CatchAll is
  // on and a shell answers the setup question (batch use keeps unknown names unsupported).
  bool CanLoad(const std::string& ext) const override;
  bool CanSave(const std::string&) const override { return false; }
  std::string GetLoadFilter() const override { return ""; }
  std::string GetSaveFilter() const override { return ""; }

  // Proposes a setup (the last confirmed one again for a file of the same size as the last),
  // asks the user through Questions, then loads. A cancelled dialog raises EAbort.
  void LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;

  // The setup the next load of a file of FileSize bytes starts from.
  TRawSetup ProposalFor(int64_t fileSize);

  // The catch-all option, on at creation. The shell turns it off while its open dialog shows
  // previews (so that a preview never asks for a raw setup) and in batch use.
  std::atomic<bool> CatchAll{true};
  // Set by the shell at start-up (main thread); null in batch use.
  TRawLoadQuestions* Questions = nullptr;

private:
  // Remembered between loads: a file of the last size is proposed what was last confirmed.
  std::mutex rememberedLock_;
  int64_t lastFileSize_ = 0;
  TRawSetup remembered_;
};

// Turns the loader's catch-all off for the life of the object and back to what it was after:
// the open dialog holds one while it shows previews.
class TRawCatchAllPause {
public:
  explicit TRawCatchAllPause(TRawLoader& loader) : loader_(loader), wasOn_(loader.CatchAll.exchange(false)) {}
  ~TRawCatchAllPause() { loader_.CatchAll = wasOn_; }
  TRawCatchAllPause(const TRawCatchAllPause&) = delete;
  TRawCatchAllPause& operator=(const TRawCatchAllPause&) = delete;

private:
  TRawLoader& loader_;
  bool wasOn_;
};

// The process-wide raw loader registered in the loader registry.
TRawLoader& RawLoader();

}  // namespace pixtrel
