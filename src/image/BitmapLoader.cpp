/*
 * Implements the base loader. Extension claims are a substring search in the filter text. Two
 * bridges let a subclass implement only streams or only files: the file methods wrap a file in a
 * stream and call the stream method, while the stream methods copy through a named temporary file
 * and call the file method. A thread-local guard notices when a call re-enters the base bridge for
 * the same loader and throws instead of recursing.
 */
#include "image/BitmapLoader.h"

#include "base/Exceptions.h"
#include "base/PathUtils.h"
#include "base/TemporaryStorage.h"
#include "streams/FileStream.h"
#include "streams/ReplacingFileStream.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

bool FilterClaims(const std::string& filter, const std::string& ext) {
  if (ext.empty()) return false;
  // Both sides are upper-cased, so case does not matter. For example, filter "Windows bitmap
  // (*.bmp)|*.bmp" with ext "bmp" finds "*.BMP" and returns true.
  return UpperCase(filter).find("*." + UpperCase(ext)) != std::string::npos;
}

// A loader that overrides neither its stream pair nor its file pair would bounce between the
// two bridges for ever; the guard turns that programming error into an exception.
class TBridgeGuard {
public:
  explicit TBridgeGuard(const TBitmapLoader* loader) : previous_(active_) {
    // Trace for a loader overriding neither pair: the base LoadFromStream sets active_ to this and
    // calls the base LoadFromFile. That calls LoadFromStream again, and this second guard finds
    // active_ equal to this and throws. previous_ restores the outer value on every exit,
    // including unwinding, so nested bridges of different loaders do not trip it.
    if (active_ == loader) throw Exception("Loader implements neither streams nor files");
    active_ = loader;
  }
  ~TBridgeGuard() { active_ = previous_; }

private:
  static thread_local const TBitmapLoader* active_;
  const TBitmapLoader* previous_;
};
thread_local const TBitmapLoader* TBridgeGuard::active_ = nullptr;

}  // namespace

bool TBitmapLoader::CanLoad(const std::string& ext) const { return FilterClaims(GetLoadFilter(), ext); }

bool TBitmapLoader::CanSave(const std::string& ext) const { return FilterClaims(GetSaveFilter(), ext); }

bool TBitmapLoader::CanLoadWith(const std::string& ext, const TLoadOptions&) const { return CanLoad(ext); }

std::string TBitmapLoader::GetLoadFilter() const { return {}; }

std::string TBitmapLoader::GetSaveFilter() const { return GetLoadFilter(); }

TLoadFindings TBitmapLoader::LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap,
                                          const TLoadOptions& options) {
  TFileStream stream(fileName, OpenRead | ShareRead);
  return LoadFromStream(stream, ext, bitmap, options);
}

void TBitmapLoader::SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap,
                               const TSaveOptions& options) {
  TReplacingFileStream stream(fileName);  // the target is replaced only by Finish()
  SaveToStream(stream, ext, bitmap, options);
  stream.Finish();
}

TLoadFindings TBitmapLoader::LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                                            const TLoadOptions& options) {
  TBridgeGuard guard(this);
  TNamedTemporaryFileGuard temporary(CreateNamedTemporaryFile(ext));
  {
    // The enclosing block closes this handle before LoadFromFile reopens the temporary file by
    // name.
    TFileStream file(temporary.TakeHandle());
    TExactTransferOff lenient(stream);
    // The copy stops after kMaxBridgedStreamBytes, which is 100 MiB.
    stream.CopyTo(&file, kMaxBridgedStreamBytes);
  }
  return LoadFromFile(temporary.Name(), ext, bitmap, options);
}

void TBitmapLoader::SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                                 const TSaveOptions& options) {
  TBridgeGuard guard(this);
  TNamedTemporaryFileGuard temporary(CreateNamedTemporaryFile(ext));
  SaveToFile(temporary.Name(), ext, bitmap, options);
  // SaveToFile has returned, so the temporary holds the whole image; it is reopened read-only and
  // copied into the caller's stream.
  TFileStream file(temporary.Name(), OpenRead);
  stream.CopyFrom(file);
}

}  // namespace pixtrel
