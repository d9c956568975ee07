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
    if (setup.HeaderSize < 0 || setup.HeaderSize + bytes > stream.Size()) RaiseReadLessThanExpected();
  }
  TLinearBitmap image;
  image.Allocate(setup.Width, setup.Height, setup.Format);
  stream.Seek(setup.HeaderSize);
  ReadExact(stream, image.Pixels(), image.Size());
  if (setup.Format == TPixelFormat::Bgr24 && !setup.Interleaved) image.AssignPlanes(nullptr, 3);
  bitmap.MoveFrom(image);
}

bool TRawLoader::CanLoadWith(const std::string& ext, const TLoadOptions& options) const {
  // Without someone to confirm the layout, arbitrary bytes are never taken for an image.
  if (options.QuestionsOf<TRawLoadQuestions>() == nullptr || insideCatchAllTest) return false;
  TCatchAllTest test;
  try {
    BitmapLoaders().FindLoader(ext, options);
    return false;
  } catch (const EUnsupportedFileFormat&) {
    return true;
  }
}

TLoadFindings TRawLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions& options) {
  const int64_t fileSize = stream.Size();
  TRawSetup setup = ProposeRawSetup(fileSize, true);
  if (TRawLoadQuestions* questions = options.QuestionsOf<TRawLoadQuestions>()) {
    // The dialog's names live only as long as the model, so they go on every path.
    TRawSetupModel model(fileSize, questions->Memory().ProposalFor(fileSize), GlobalSymbolTable());
    if (!questions->EditRawSetup(model)) throw EAbort();
    setup = model.Setup();
    questions->Memory().Remember(setup);
  }
  LoadRawPixels(stream, setup, bitmap);
  return {};
}

TRawLoader& RawLoader() {
  static TRawLoader loader;
  return loader;
}

}  // namespace pixtrel
