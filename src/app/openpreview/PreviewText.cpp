/*
 * Formats the preview panel's texts and counts the files named in a file-name box.
 */
#include "app/openpreview/PreviewText.h"

#include <algorithm>

#include "base/TextFormat.h"

namespace pixtrel {

const char* const kPreviewNotAvailable = "Preview not available";

std::string PreviewDescription(int64_t width, int64_t height) {
  const double megapixels = static_cast<double>(width) * static_cast<double>(height) / 1000000.0;
  std::string amount = FormatDecimals(megapixels, 2);  // "0.0#": at least one decimal
  // A result without a point, such as 6 for 3000 x 2000, gets ".0".
  if (amount.find('.') == std::string::npos) amount += ".0";
  return IntToStr(width) + " x " + IntToStr(height) + "  (" + amount + " Mp)";
}

std::string FilesSelectedText(int64_t count) {
  if (count < 2) return {};
  return FormatText("%d files selected", {IntToStr(count)});
}

int64_t SelectedFileCount(const std::string& fileNameText) {
  const auto quotes = std::count(fileNameText.begin(), fileNameText.end(), '"');
  // An odd count rounds down, so three quotes count as one file.
  if (quotes > 0) return quotes / 2;
  return fileNameText.empty() ? 0 : 1;
}

}  // namespace pixtrel
