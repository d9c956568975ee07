#pragma once
// Helpers that work on whole stream chains: a filter stream (or several stacked) over the stream
// that finally holds the bytes.
#include <memory>
#include <string>

#include "streams/BufStream.h"

namespace pixtrel {

// Calls Finish() on every stream of the chain, outermost first, so that each filter pushes its
// trailing data into the next one while that one is still alive. Stops at the first failure.
void FinishStreamChain(TBaseStream& stream);

// Frees the chain, outermost first, without finishing it. For paths where an error already
// ended the work. A null stream is ignored.
void ReleaseStreamChain(TBaseStream* stream) noexcept;

// Finishes the chain outermost first, then frees every stream of it. Everything is freed even
// when finishing fails; the first failure is raised afterwards. A null stream is ignored.
void FreeStreamChain(TBaseStream* stream);

// unique_ptr deleter that releases a whole chain (without finishing it).
struct StreamChainDeleter {
  void operator()(TBaseStream* stream) const noexcept { ReleaseStreamChain(stream); }
};
template <class Stream>
using StreamChainPtr = std::unique_ptr<Stream, StreamChainDeleter>;

// For reading: a 65536-byte read buffer (no write buffer) over the file opened with
// OpenRead | ShareRead | ShareWrite.
// For writing: a 65536-byte write buffer (no read buffer) over a TReplacingFileStream: the file
// gets its new content only when the chain is finished (FinishStreamChain, or FreeStreamChain on
// the released pointer) after everything was written. On an error path just let the pointer go:
// the file keeps its old content.
StreamChainPtr<TBufferedStream> OpenBufferedFile(const std::string& fileName, bool forWriting);

}  // namespace pixtrel
