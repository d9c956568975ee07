/*
 * Walks filter chains through Next: finishing runs outermost first, freeing deletes each stream
 * after taking its inner one, and OpenBufferedFile builds a two-stream chain.
 */
#include "streams/StreamUtils.h"

#include <exception>

#include "streams/FileStream.h"
#include "streams/ReplacingFileStream.h"

namespace pixtrel {

namespace {

// The stream a filter works on, or null for the stream that holds the bytes.
TBaseStream* InnerStream(TBaseStream& stream) {
  auto* filter = dynamic_cast<TFilterStream*>(&stream);
  return filter ? &filter->Next() : nullptr;
}

}  // namespace

void FinishStreamChain(TBaseStream& stream) {
  // An exception from any Finish leaves the inner streams unfinished.
  for (TBaseStream* s = &stream; s; s = InnerStream(*s)) s->Finish();
}

void ReleaseStreamChain(TBaseStream* stream) noexcept {
  while (stream) {
    // Taken before delete, since the filter's reference to Next goes with it.
    TBaseStream* inner = InnerStream(*stream);
    delete stream;
    stream = inner;
  }
}

void FreeStreamChain(TBaseStream* stream) {
  if (!stream) return;
  std::exception_ptr failure;
  try {
    FinishStreamChain(*stream);
  } catch (...) {
    failure = std::current_exception();
  }
  ReleaseStreamChain(stream);
  if (failure) std::rethrow_exception(failure);
}

StreamChainPtr<TBufferedStream> OpenBufferedFile(const std::string& fileName, bool forWriting) {
  std::unique_ptr<TFileStream> file;
  if (forWriting)
    file = std::make_unique<TReplacingFileStream>(fileName);
  else
    file = std::make_unique<TFileStream>(fileName, OpenRead | ShareRead | ShareWrite);
  const int32_t readSize = forWriting ? 0 : TBufferedStream::kDefaultBufferSize;
  const int32_t writeSize = forWriting ? TBufferedStream::kDefaultBufferSize : 0;
  StreamChainPtr<TBufferedStream> chain(new TBufferedStream(readSize, writeSize, *file));
  // Released only after the buffered stream exists: if its construction throws, file still frees
  // the file stream.
  file.release();  // now owned through the chain
  return chain;
}

}  // namespace pixtrel
