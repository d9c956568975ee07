#pragma once
// A one-page PDF that holds one image placed as a printer would place it: the page is the
// printer's physical page, the image goes to its printed rectangle. The image is stored lossless
// (Flate), grey images as DeviceGray and all others as DeviceRGB.
#include <cstdint>
#include <string>

#include "app/print/PrintLayout.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// The whole file's bytes. Raises Exception "Empty image" for an image without pixels.
std::string MakePdfPage(const TLinearBitmap& image, const TPrinterMetrics& printer, const TPrintPlacement& placement,
                        int32_t copies);

// Writes MakePdfPage to a file through TReplacingFileStream: a failure leaves an existing file
// as it was.
void SavePdfPage(const std::string& fileName, const TLinearBitmap& image, const TPrinterMetrics& printer,
                 const TPrintPlacement& placement, int32_t copies);

}  // namespace pixtrel
