#pragma once
// Loading and saving image files for the commands of pixtrel-cli. A failure is raised again as an
// Exception whose message starts with the file's name, says what is wrong where the bare message
// would not (a folder, a name without an extension, content of another format than the name
// says), and keeps the library's own description as the detail.
#include <string>

#include "image/LinearBitmap.h"
#include "image/LoadSaveOptions.h"

namespace pixtrel::cli {

// Loads with every format's defaults (nothing is asked); returns what the load found.
TLoadFindings LoadImageFile(const std::string& path, TLinearBitmap& bitmap);
void SaveImageFile(const std::string& path, const TLinearBitmap& bitmap, const TSaveOptions& options = {});

// Map files by their extension (MAP, MAT, TXT, CSV); a name without one is an image file here.
bool IsMapFileName(const std::string& fileName);

}  // namespace pixtrel::cli
