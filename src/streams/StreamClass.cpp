#include "streams/StreamClass.h"

#include "image/SafeFileSave.h"
#include "streams/BufStream.h"
#include "streams/StreamUtils.h"

namespace pixtrel {

void TStreamClass::SaveToStream(TBaseStream&) {}

void TStreamClass::LoadFromStream(TBaseStream&) {}

void TStreamClass::LoadFromStreamDefault(TBaseStream& stream) { LoadFromStream(stream); }

void TStreamClass::SaveToFile(const std::string& fileName) {
  SaveFileSafely(fileName, [this](TSeekableStream& file) {
    TBufferedStream buffered(0, TBufferedStream::DefaultBufferSize, file);
    SaveToStream(buffered);
    buffered.Finish();
  });
}

void TStreamClass::LoadFromFile(const std::string& fileName) {
  StreamChainPtr<TBufferedStream> file = OpenBufferedFile(fileName, false);
  LoadFromStream(*file);
}

}  // namespace pixtrel
