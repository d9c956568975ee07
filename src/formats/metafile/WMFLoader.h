#pragma once
// TWMFLoader: reads Windows metafiles (placeable or plain) and enhanced metafiles by drawing
// them onto a picture, and writes a bitmap as either kind of metafile (LoadMetafile and
// SaveMetafile).
#include <string>

#include "image/BitmapLoader.h"
#include "image/Color.h"

namespace pixtrel {

// How a metafile load is done.
struct TMetafileLoadOptions {
  // The colour the metafile is drawn on.
  TColor BackgroundColor = MakeColor(255, 255, 255);
};

class TWMFLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "WMF" || ext == "EMF"; }
  bool CanSave(const std::string& ext) const override { return ext == "WMF" || ext == "EMF"; }
  std::string GetLoadFilter() const override { return "Windows metafile (*.wmf,*.emf)|*.wmf;*.emf"; }
  std::string GetSaveFilter() const override {
    return "Windows Enhanced metafile (*.emf)|*.emf|Windows metafile (*.wmf)|*.wmf";
  }

  // LoadMetafile on the call's TMetafileLoadOptions background.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// The process-wide metafile loader registered in the loader registry.
TWMFLoader& WMFLoader();

// Reads the metafile from the stream's position to its end, whatever its kind (the extension
// does not decide), and draws it on background at 96 pixels per inch. The picture is kept as
// Bgr24 when it has more than 256 colours; otherwise it becomes Indexed8, with the grey ramp
// when every colour is grey and else with its colours in order of first appearance (rows
// from the top). bitmap changes only on success. Failures: EUnsupportedFileFormat
// "Unsupported file format" (no metafile), EInOutError "Read less than expected" (a record
// runs past the end), ELinearBitmap "Invalid bitmap size" / "Out of memory" (an empty picture,
// one far larger than the file could describe or one beyond the load limits, refused before it
// is drawn) and ELinearBitmap "Metafile drawing exceeds the load limits" for a metafile whose
// drawing would cost far more than its picture. A record that cannot be played (a bitmap or a
// point list its record cannot hold, a bitmap beyond the load limits) is left out.
void LoadMetafile(TSeekableStream& stream, TColor background, TLinearBitmap& bitmap);

// Writes an enhanced metafile when the extension starts with "E" (either case), else a
// placeable Windows metafile (see SaveEMF and SaveWMF).
void SaveMetafile(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap);

}  // namespace pixtrel
