/*
 * Sorts a metafile by its leading bytes. A placeable key settles the matter alone: a prefix that
 * starts with it but has no valid plain header after it is Unknown, and is not tried again as EMF
 * or plain WMF. Otherwise the EMF header is tried before the plain one.
 */
#include "formats/metafile/MetafileKind.h"

#include "base/ByteOrder.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/WMFRecords.h"

namespace pixtrel {

namespace {

// A plain header: type 1 (memory) or 2 (disk), a header of 9 words, version 1 or 3.
bool IsPlainWMFHeader(const uint8_t* data, size_t length) {
  // A prefix shorter than a header is never one, so the reads below stay within Length.
  if (length < wmf::kHeaderSize) return false;
  const uint16_t type = ReadLE16(data);
  const uint16_t headerWords = ReadLE16(data + 2);
  const uint16_t version = ReadLE16(data + 4);
  // The header's size field counts 16-bit words, so it must equal the header's byte size halved.
  return (type == 1 || type == 2) && headerWords == wmf::kHeaderSize / 2 && (version == 0x0100 || version == 0x0300);
}

bool IsEMFHeader(const uint8_t* data, size_t length) {
  return length >= emf::kSignatureOffset + 4 && ReadLE32(data) == emf::kHeaderRecord &&
         ReadLE32(data + emf::kSignatureOffset) == emf::kSignature;
}

}  // namespace

TMetafileKind ClassifyMetafile(const uint8_t* data, size_t length) {
  if (length >= 4 && ReadLE32(data) == wmf::kPlaceableKey) {
    const bool headerFollows =
        length >= wmf::kPlaceableSize && IsPlainWMFHeader(data + wmf::kPlaceableSize, length - wmf::kPlaceableSize);
    return headerFollows ? TMetafileKind::PlaceableWMF : TMetafileKind::Unknown;
  }
  if (IsEMFHeader(data, length)) return TMetafileKind::EMF;
  if (IsPlainWMFHeader(data, length)) return TMetafileKind::PlainWMF;
  return TMetafileKind::Unknown;
}

}  // namespace pixtrel
