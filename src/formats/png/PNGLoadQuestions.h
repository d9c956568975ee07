#pragma once
// What a document window does with a PNG file after the pixels are in: it offers gamma
// correction when the file's gamma does not match the display, and asks whether to merge an
// alpha channel into the picture or to open it as an image of its own. The questions go
// through an interface the shell implements; without one (batch use) nothing is asked, no
// correction is made and the alpha channel is dropped.
#include <optional>
#include <string>

#include "formats/png/PNGLoader.h"

namespace pixtrel {

class TPNGLoadQuestions {
public:
  // Yes/No to text; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // A background colour for merging alpha, or none when the user cancels.
  virtual std::optional<TColor> ChooseBackground() = 0;
  // Applies a gamma correction with this exponent to the pixels (or the palette).
  virtual void CorrectGamma(TLinearBitmap& image, double exponent) = 0;
  // Opens alpha as a new document titled title.
  virtual void OpenAsDocument(TLinearBitmap alpha, const std::string& title) = 0;

protected:
  ~TPNGLoadQuestions() = default;
};

// "The file contains gamma information: g=0.45\nDo monitor gamma correction?"
std::string PNGGammaQuestion(double fileGamma);
// "Merge the alpha channel with the photo?"
extern const char* const kPNGMergeAlphaQuestion;

// The alpha channel a load found, taken out of found: the file's alpha channel, or for a palette
// image with a transparency table (tRNS) the alpha of each pixel's palette entry; null when there
// is none. image is the image that load produced.
std::unique_ptr<TLinearBitmap> TakeAlphaChannel(TPNGLoadFindings& found, const TLinearBitmap& image);

// Runs the after-load steps for a file just loaded with these findings: gamma (when the file has one
// that differs by more than 0.0001 from 1 / displayGamma) and an alpha channel that is not
// uniform (TakeAlphaChannel). The findings' alpha channel is given up in every case.
void FinishPNGLoad(TPNGLoadFindings& found, TLinearBitmap& image, const std::string& fileName, double displayGamma,
                   TPNGLoadQuestions* questions);

}  // namespace pixtrel
