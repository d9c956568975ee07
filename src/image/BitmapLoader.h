#pragma once
// TBitmapLoader: one object per file format that says which extensions it reads and writes,
// offers its lines of the open and save dialog filters and moves pixels between a stream or
// a file and a TLinearBitmap.
//
// A loader overrides either its stream pair or its file pair (or both); the base class
// bridges the other one:
//  - file pair over the stream pair: loading opens the file read-only; saving writes a
//    temporary file beside the target and renames it over the target only when the whole
//    image was written (TReplacingFileStream), so a failed save leaves the original intact;
//  - stream pair over the file pair: the bytes go through an exclusive temporary file in the
//    process's private temporary folder, removed on every path (see TemporaryStorage.h).
//
// ext is always the upper-case extension without the dot. A filter text is a sequence of
// description and pattern pairs, all separated by "|", e.g. "Windows bitmap (*.bmp)|*.bmp".
//
// The options of a load or save are arguments of the call, and what a load found besides the
// pixels is its result (LoadSaveOptions.h): a loader object holds no state between calls.
#include <cstdint>
#include <string>

#include "image/LoadSaveOptions.h"

namespace pixtrel {

class TLinearBitmap;
class TSeekableStream;
class TBaseStream;

class TBitmapLoader {
public:
  virtual ~TBitmapLoader() = default;

  // Base rule: false for an empty extension, else whether "*." + ext occurs anywhere in the
  // upper-cased load (save) filter. Built-in loaders override these with exact comparisons.
  virtual bool CanLoad(const std::string& ext) const;
  virtual bool CanSave(const std::string& ext) const;
  // Whether this loader reads ext in a load with options: CanLoad(ext), unless the claim depends
  // on the call (the raw loader claims unknown extensions only when someone answers its setup).
  virtual bool CanLoadWith(const std::string& ext, const TLoadOptions& options) const;

  // Base: "" for loading; the save filter defaults to the load filter.
  virtual std::string GetLoadFilter() const;
  virtual std::string GetSaveFilter() const;

  virtual TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                                       const TLoadOptions& options);
  virtual void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                            const TSaveOptions& options);
  virtual TLoadFindings LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap,
                                     const TLoadOptions& options);
  virtual void SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap,
                          const TSaveOptions& options);

  // The stream bridge copies at most this many bytes of a stream into its temporary file.
  static constexpr int32_t kMaxBridgedStreamBytes = 104857600;
};

}  // namespace pixtrel
