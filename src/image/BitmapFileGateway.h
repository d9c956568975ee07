#pragma once
// The link from TLinearBitmap's file and stream operations to the loader registry. The image
// model does not know the loaders; the registry, when it is created, installs an object of
// this interface, and TLinearBitmap::LoadFromFile and its siblings call through it.
#include <string>

namespace pixtrel {

class TBitmapLoader;
class TSeekableStream;
class TLinearBitmap;

class TBitmapFileGateway {
public:
  // The loader that reads / writes files with this upper-case extension. Raises
  // EUnsupportedFileFormat "Unsupported file format: EXT" when none claims it.
  virtual TBitmapLoader& LoaderForLoading(const std::string& ext) = 0;
  virtual TBitmapLoader& LoaderForSaving(const std::string& ext) = 0;

  // Hand the work to the loader found above.
  virtual void LoadFile(TBitmapLoader& loader, const std::string& fileName, const std::string& ext,
                        TLinearBitmap& bitmap) = 0;
  virtual void SaveFile(TBitmapLoader& loader, const std::string& fileName, const std::string& ext,
                        const TLinearBitmap& bitmap) = 0;
  virtual void LoadStream(TBitmapLoader& loader, TSeekableStream& stream, const std::string& ext,
                          TLinearBitmap& bitmap) = 0;
  virtual void SaveStream(TBitmapLoader& loader, TSeekableStream& stream, const std::string& ext,
                          const TLinearBitmap& bitmap) = 0;

protected:
  ~TBitmapFileGateway() = default;
};

// Installs the gateway (nullptr removes it); returns the previous one. Done once at start-up
// on the main thread (tests may swap in a fake).
TBitmapFileGateway* SetBitmapFileGateway(TBitmapFileGateway* gateway) noexcept;

// The gateway, or EUnsupportedFileFormat "Unsupported file format: EXT" when none is set.
TBitmapFileGateway& RequireBitmapFileGateway(const std::string& ext);

}  // namespace pixtrel
