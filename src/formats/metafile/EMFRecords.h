#pragma once
// The layout of enhanced metafiles: records of 32-bit type and byte size, a header record
// first and an end-of-file record last.
#include <cstddef>
#include <cstdint>

namespace pixtrel::emf {

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kEndOfFileRecord = 14;
constexpr uint32_t kStretchDIBitsRecord = 81;

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr size_t kSignatureOffset = 40;
// The header record without the optional extensions that later versions append.
constexpr size_t kHeaderSize = 88;
constexpr size_t kRecordHeaderSize = 8;
constexpr size_t kEndOfFileSize = 20;
// A stretched bitmap: the fixed fields before the bitmap information and its bits.
constexpr size_t kStretchDIBitsFixedSize = 80;

// Field offsets in the header record.
constexpr size_t kBoundsOffset = 8;  // inclusive rectangle in reference-device pixels
constexpr size_t kFrameOffset = 24;  // inclusive rectangle in hundredths of a millimetre
constexpr size_t kFileBytesOffset = 48;

// Windows' copy of the source pixels to the destination.
constexpr uint32_t kSourceCopy = 0x00CC0020;

// Pictures are sized at the resolution of a screen of 96 pixels per inch.
constexpr int32_t kPixelsPerInch = 96;
constexpr int32_t kHundredthsMillimetrePerInch = 2540;

}  // namespace pixtrel::emf
