/*
 * Loads and saves objects through buffered file chains; the base stream methods do nothing.
 */
#include "streams/StreamClass.h"

#include "streams/BufStream.h"
#include "streams/StreamUtils.h"

namespace pixtrel {

void TStreamClass::SaveToStream(TBaseStream&) {}

void TStreamClass::LoadFromStream(TBaseStream&) {}

void TStreamClass::LoadFromStreamDefault(TBaseStream& stream) { LoadFromStream(stream); }

void TStreamClass::SaveToFile(const std::string& fileName) {
  // If SaveToStream throws, the pointer releases the chain unfinished, so the target keeps its old
  // content.
  StreamChainPtr<TBufferedStream> file = OpenBufferedFile(fileName, true);
  SaveToStream(*file);
  FinishStreamChain(*file);  // only now does the file get its new content
}

void TStreamClass::LoadFromFile(const std::string& fileName) {
  StreamChainPtr<TBufferedStream> file = OpenBufferedFile(fileName, false);
  LoadFromStream(*file);
}

}  // namespace pixtrel
