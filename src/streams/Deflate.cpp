/*
 * Puts either an encoder or a decoder behind the stream interface, chosen once in the constructor
 * from the mode and from what Next supports. Writes go to the encoder and reads to the decoder.
 * Finish either completes the compressed output or hands unused input back to Next.
 */
#include "streams/Deflate.h"

#include <algorithm>

#include "base/Exceptions.h"

namespace pixtrel {

TDeflateStream::TDeflateStream(TBaseStream& next, int mode) : THuffmanBitStream(next) {
  SetCanRead(false);
  SetCanWrite(false);
  // Compression wins when both are possible: with kModeDecide over a Next that can read and write,
  // only an encoder is made.
  if (next.CanWrite() && (mode == kModeDecide || mode == kModeCompress)) {
    encoder_ = std::make_unique<TDeflateEncoder>(next);
    SetCanWrite(true);
  } else if (next.CanRead() && (mode == kModeDecide || mode == kModeDecompress)) {
    decoder_ = std::make_unique<TDeflateDecoder>(next);
    SetCanRead(true);
  }
}

TDeflateStream::~TDeflateStream() {
  // Putting read-ahead input back is a position fix-up of Next, not output; a failure here has
  // nowhere to go.
  if (decoder_) {
    try {
      decoder_->GiveBackUnused();
    } catch (...) {
    }
  }
}

void TDeflateStream::SetMethod(int method) {
  if (encoder_) encoder_->SetMethod(method);
}

void TDeflateStream::SetEffort(int effort) {
  if (encoder_) encoder_->SetEffort(effort);
}

int32_t TDeflateStream::Write(const void* buffer, int32_t count) {
  if (!CanWrite() || !encoder_) RaiseStreamNotOpenForWrite();
  if (count > 0) encoder_->Write(static_cast<const uint8_t*>(buffer), static_cast<size_t>(count));
  return count;
}

int32_t TDeflateStream::Read(void* buffer, int32_t count) {
  // Reading turns writing off for good, so any later Write raises even on a stream that began as a
  // compressor.
  SetCanWrite(false);
  if (!decoder_) RaiseCannotReadFromStream();
  if (count <= 0) return 0;
  const int32_t delivered = decoder_->Read(static_cast<uint8_t*>(buffer), count);
  if (delivered < count && ExactTransfer()) RaiseReadLessThanExpected();
  return delivered;
}

void TDeflateStream::Flush() {
  if (CanWrite() && encoder_) encoder_->Flush();
}

void TDeflateStream::Finish() {
  if (decoder_) {
    decoder_->GiveBackUnused();
    return;
  }
  // Clearing CanWrite makes a second Finish do nothing and makes later writes raise.
  if (CanWrite() && encoder_) {
    encoder_->Finish();
    SetCanWrite(false);
  }
}

int32_t TDeflateStream::Available() {
  if (!decoder_) return Next().Available();
  if (decoder_->Finished()) return 0;
  // The sum is taken in 64 bits and clamped, so a large inner stream still yields a valid int32_t
  // count.
  const int64_t total = decoder_->InputAvailable() + decoder_->PendingBytes();
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace pixtrel
