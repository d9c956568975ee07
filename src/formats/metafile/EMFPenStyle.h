#pragma once
// The styles of metafile pens: which of them draw dashes, and how long the dashes are.
#include <cstdint>
#include <vector>

#include "formats/metafile/EMFDeviceContext.h"
#include "formats/metafile/EMFRecordPoints.h"

namespace pixtrel {

// Takes the style and the pen type from the style field of a pen record.
void SetPenStyle(TEMFPen& pen, uint32_t styleField);

// Whether Pen takes its dash lengths from the record's own list.
bool HasUserStyle(const TEMFPen& pen);

// The lengths of an extended pen record's own style. Raises EInOutError "Read less than
// expected" when they do not fit in the record and EUnsupportedFileFormat "Unsupported file
// format" for more of them than a pen may have.
std::vector<uint32_t> ReadUserStyle(const TEMFRecord& record);

// Pen's dash lengths in device pixels, drawn and skipped in turn, for a pen DeviceWidth pixels
// wide under a mapping of LogicalScale device pixels per logical unit; nothing when the pen
// draws solid.
std::vector<double> DeviceDashes(const TEMFPen& pen, double deviceWidth, double logicalScale);

}  // namespace pixtrel
