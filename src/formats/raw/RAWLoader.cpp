#include "formats/raw/RAWLoader.h"

#include "base/Exceptions.h"
#include "expr/SymbolTable.h"
#include "formats/raw/RawSetupModel.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "image/LoaderRegistry.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

// The catch-all asks the registry, which asks this loader again: the guard answers that inner
// question with false. Per thread, since the open dialog's preview thread may ask too.
thread_local bool insideCatchAllTest = false;

struct TCatchAllTest {
  TCatchAllTest() { insideCatchAllTest = true; }
  ~TCatchAllTest() { insideCatchAllTest = false; }
  TCatchAllTest(const TCatchAllTest&) = delete;
  TCatchAllTest& operator=(const TCatchAllTest&) = delete;
};

}  // namespace

void LoadRawPixels(TSeekableStream& stream, const TRawSetup& setup, TLinearBitmap& bitmap) {
  const int64_t pixelSize = setup.Format == TPixelFormat::Bgr24 ? 3 : 1;
  const int64_t bytes = int64_t{setup.Width} * setup.Height * pixelSize;
  // Sizes the image model cannot hold are refused by Allocate with its own message; a file too
  // short for the image is refused before anything of the image's size is allocated.
  const bool allocatable = setup.Width >= 1 && setup.Height >= 1 && bytes <= kMaxBitmapBytes;
  if (allocatable) {
    CheckPixelLimit(int64_t{setup.Width} * setup.Height);
    if (setup.HeaderSize < 0 || setup.HeaderSize + bytes > stream.Size()) throw EInOutError("Read less than expected");
  }
  TLinearBitmap image;
  image.Allocate(setup.Width, setup.Height, setup.Format);
  stream.Seek(setup.HeaderSize);
  ReadExact(stream, image.Pixels(), image.Size());
  if (setup.Format == TPixelFormat::Bgr24 && !setup.Interleaved) image.AssignPlanes(nullptr, 3);
  bitmap.MoveFrom(image);
}

TRawLoader::TRawLoader() : remembered_(ProposeRawSetup(0, true)) {}

bool TRawLoader::CanLoad(const std::string& ext) const {
  // Without a shell to confirm the layout, arbitrary bytes are never taken for an image.
  if (!CatchAll || Questions == nullptr || insideCatchAllTest) return false;
  TCatchAllTest test;
  try {
    BitmapLoaders().FindLoader(ext);
    return false;
  } catch (const EUnsupportedFileFormat&) {
    return true;
  }
}

TRawSetup TRawLoader::ProposalFor(int64_t fileSize) {
  std::lock_guard lock(rememberedLock_);
  if (fileSize != lastFileSize_) {
    lastFileSize_ = fileSize;
    remembered_ = ProposeRawSetup(fileSize, remembered_.Interleaved);
  }
  return remembered_;
}

void TRawLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap) {
  const int64_t fileSize = stream.Size();
  TRawSetup setup = ProposalFor(fileSize);
  if (Questions != nullptr) {
    // The dialog's names live only as long as the model, so they go on every path.
    TRawSetupModel model(fileSize, setup, GlobalSymbolTable());
    if (!Questions->EditRawSetup(model)) throw EAbort();
    setup = model.Setup();
    std::lock_guard lock(rememberedLock_);
    remembered_ = setup;
  }
  LoadRawPixels(stream, setup, bitmap);
}

TRawLoader& RawLoader() {
  static TRawLoader loader;
  return loader;
}

}  // namespace pixtrel
