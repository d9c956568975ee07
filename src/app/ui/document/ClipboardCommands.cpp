/*
 * CopyToClipboard encodes the copy once for each type in kClipboardImageMimeTypes, plus the mask
 * when there is one. ReadClipboardImage takes the first type in that same list that the data
 * offers, so the list's order sets which format is preferred on paste. The mask is then decoded
 * against that image's width and height.
 */
#include "app/ui/document/ClipboardCommands.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

#include "app/document/ImageClipboard.h"
#include "app/document/MaskClipboard.h"
#include "app/translation/ResourceStrings.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

QByteArray ToBytes(const std::vector<uint8_t>& bytes) {
  // QByteArray copies the bytes, so the result does not depend on the vector outliving it.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

const uint8_t* BytesOf(const QByteArray& bytes) { return reinterpret_cast<const uint8_t*>(bytes.constData()); }

}  // namespace

void CopyToClipboard(TImageDocument& document, QClipboard& clipboard) {
  const TClipboardCopy copy = MakeClipboardCopy(document);
  if (!copy.image.HasImage()) return;
  auto data = std::make_unique<QMimeData>();
  for (const char* mimeType : kClipboardImageMimeTypes)
    data->setData(mimeType, ToBytes(EncodeClipboardImage(copy.image, mimeType)));
  if (copy.mask.HasImage()) data->setData(kMaskMimeType, ToBytes(EncodeMaskClipboard(copy.mask)));
  // QClipboard takes ownership of the mime data, so the unique_ptr gives it up here.
  clipboard.setMimeData(data.release());
}

TClipboardCopy ReadClipboardImage(const QMimeData* data) {
  if (data == nullptr || data->formats().isEmpty()) throw Exception(LoadResString(TResId::SClipboardEmpty));
  TClipboardCopy result;
  for (const char* mimeType : kClipboardImageMimeTypes) {
    if (!data->hasFormat(mimeType)) continue;
    const QByteArray bytes = data->data(mimeType);
    result.image = DecodeClipboardImage(mimeType, BytesOf(bytes), static_cast<size_t>(bytes.size()));
    // Stops at the first offered type even when its decoding yields no image; that case then
    // raises the unsupported-format error below.
    break;
  }
  if (!result.image.HasImage()) RaiseUnsupportedClipboardFormat();
  if (data->hasFormat(kMaskMimeType)) {
    const QByteArray mask = data->data(kMaskMimeType);
    // The mask is decoded against the pasted image's width and height, so it can only match that
    // image.
    DecodeMaskClipboard(BytesOf(mask), static_cast<size_t>(mask.size()), result.image.Width(), result.image.Height(),
                        result.mask);
  }
  return result;
}

}  // namespace pixtrel
