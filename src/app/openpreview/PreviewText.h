#pragma once
// The texts of the open dialog's preview panel.
#include <cstdint>
#include <string>

namespace pixtrel {

extern const char* const kPreviewNotAvailable;  // "Preview not available"

// "3000 x 2000  (6.0 Mp)": the size and the megapixels with one or two decimals.
std::string PreviewDescription(int64_t width, int64_t height);

// "%d files selected" for two files or more, else empty.
std::string FilesSelectedText(int64_t count);

// The number of files a file-name text names: half its double quotes (a multiple selection
// is written "a.jpg" "b.jpg"); 1 for a plain name, 0 for an empty text.
int64_t SelectedFileCount(const std::string& fileNameText);

}  // namespace pixtrel
